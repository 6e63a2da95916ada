#pragma once
#include <memory>
#include <string>

#include "platform/anim/AnimationState.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/ClipBinder.hpp"
#include "platform/core/Component.hpp"

namespace bq {

/// A skeletal-style animated picture: an asset of named animations (`skeletonDataAsset`, under
/// assets/animators/) played on tracks by its `AnimationState` onto this object's children.
/// With `animationName` set it starts that animation on track 0 when it awakes.
class SkeletonAnimation : public Component {
public:
    // Authored.
    std::string skeletonDataAsset;
    std::string animationName; // the starting animation, on track 0
    bool loop = false;         // whether the starting animation loops
    float timeScale = 1;       // multiplies the state's time scale
    AnimUpdateMode updateMode = AnimUpdateMode::Normal;

    [[nodiscard]] AnimationState& state() { return state_; }
    [[nodiscard]] const SkeletonData* skeletonData() const { return state_.data(); }
    /// Loads another asset (tracks are cleared); false and logged when it is bad.
    bool setSkeletonDataAsset(const std::string& asset);

    /// One step of `dt` seconds on this animation's clock (the system calls it every frame).
    void advance(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    bool load();
    AnimationState state_;
    ClipBinder binder_;
    bool loadTried_ = false;
};

} // namespace bq
