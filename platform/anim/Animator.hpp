#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.hpp"
#include "platform/anim/ClipBinder.hpp"
#include "platform/core/Component.hpp"

namespace bq {

/// Which clock advances an animation: game time (stops while paused) or real time (menus).
enum class AnimUpdateMode { Normal, UnscaledTime };
/// `"normal"` or `"unscaledTime"` (also 0 or 1).
void fromJson(const nlohmann::json& j, AnimUpdateMode& out, LoadContext& ctx);

/// A snapshot of one layer's current state.
struct AnimatorStateInfo {
    std::string name;         // empty when the machine has no such layer or no asset
    float normalizedTime = 0; // 1 per pass through the clip; keeps growing while it loops
    float length = 0;         // seconds of one pass at the state's speed
    bool loop = false;
    [[nodiscard]] bool isName(const std::string& stateName) const { return !name.empty() && name == stateName; }
};

/// A state machine component: plays the states of an asset (`controller`, under assets/animators/)
/// on its object and the children its clips name, moved by bool, trigger, float and int parameters.
///
/// Advanced by `AnimSystem` after the frame's updates, so parameters set in `update` take effect in
/// the same frame. Transition durations crossfade the two states' values over that many seconds.
/// Disabling it freezes everything; enabling it again starts over from the default states and
/// parameter values. A damaged asset is logged with its file and place and leaves the machine idle.
class Animator : public Component {
public:
    // Authored.
    std::string controller;
    AnimUpdateMode updateMode = AnimUpdateMode::Normal;
    float speed = 1; // multiplies every state's speed

    /// Loads another asset at once and starts its default states; false (and logged) when it is bad.
    bool setController(const std::string& asset);
    void setController(std::shared_ptr<const AnimatorController> asset);
    [[nodiscard]] const AnimatorController* controllerAsset() const { return asset_.get(); }

    void setBool(const std::string& name, bool value);
    [[nodiscard]] bool getBool(const std::string& name) const;
    /// A trigger stays set until a transition that tests it fires (or `resetTrigger`).
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setFloat(const std::string& name, float value);
    [[nodiscard]] float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    [[nodiscard]] int getInteger(const std::string& name) const;

    /// Jumps to a state without a transition; an unknown name is logged and changes nothing.
    void play(const std::string& stateName, int layer = 0, float normalizedTime = 0);
    [[nodiscard]] AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
    [[nodiscard]] bool isInTransition(int layer) const;
    [[nodiscard]] int layerCount() const;

    /// One step of `dt` seconds on this machine's clock (the system calls it every frame).
    void advance(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    struct LayerRun {
        int state = 0;
        float time = 0;      // seconds into the state's clip, growing past its end
        bool entered = true; // no time has passed in this state yet: events at 0 still fire
        int from = -1;       // the state being faded out, or -1
        float fromTime = 0;
        float fadeElapsed = 0, fadeDuration = 0;
    };

    bool ensureLoaded();
    void restart();
    int param(const std::string& name, AnimParamType type) const;
    [[nodiscard]] bool holds(const AnimTransition& t, const AnimState& source, const LayerRun& run) const;
    void take(const AnimTransition& t, LayerRun& run);
    /// Calls the clip's events between two play times; false when a call switched this animator off.
    bool fireEvents(const AnimationClip& clip, float from, float to, bool inclusiveStart);
    void applyPose();

    std::shared_ptr<const AnimatorController> asset_;
    bool loadTried_ = false;
    bool enabledBefore_ = false;
    std::vector<float> values_;
    std::vector<LayerRun> layers_;
    ClipBinder binder_;
    mutable std::set<std::string> warned_;
};

} // namespace bq
