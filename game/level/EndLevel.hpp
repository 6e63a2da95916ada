#pragma once
#include <memory>

#include "platform/audio/AudioMixer.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

class Animator;
class AudioData;

/// The exit gate: shut it tells the ball so; open, it draws the ball in, closes, and brings up
/// the win panel; the reached level is stored locally and in the cloud.
class EndLevel : public Component {
public:
    static constexpr float kDrawInSpeed = 3; // world units per second

    /// The win panel is up: a headless run of the level ends on it.
    static inline bool winShown = false;

    bool win = false;
    float levelEndTimer = 0;
    Handle<SceneObject> GateText;
    Handle<SceneObject> levelWonUI;
    Handle<SceneObject> confetti;
    std::shared_ptr<AudioData> doorSpin, doorShout;
    AudioMixerGroup gameplaySFX;

    void awake() override;
    void start() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;

    void CloseDoor();
    void WinUI();
    void ShowRate();
    void HideGateText();

    /// The minutes the completion reports for `seconds` in the level: rounded half to even, 1 to 100.
    [[nodiscard]] static int levelMinutes(float seconds);
    /// The rating rule: whether the prompt opens, and whether it marks the rating as asked.
    struct RateDecision {
        bool show = false;
        bool markRated = false;
    };
    [[nodiscard]] static RateDecision decideRate(int buildIndex, bool hasRate, bool hasDenyRate, int sessions,
                                                 int rateUsLevelCount, int rateUsSessionCount);

    [[nodiscard]] bool isWinning() const { return winning; }

    // The rating panel is `PauseMenu`'s; this is the only place that reaches it.
    bool openRatePanel();

    // Achievement hooks; filled when the achievements exist.
    void checkSlowCompletionAchievements();
    void checkCompletionAchievements(bool damaged);

private:
    friend struct EndLevelFields;
    void complete(SceneObject& entering);

    bool winning = false;
    int levelToUnlock = 0;
    Handle<Animator> anim;
    Handle<SceneObject> ball;
    Handle<SceneObject> ballInside; // the ball while it is in the gate's trigger, open or shut
};

} // namespace bq
