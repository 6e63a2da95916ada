/*
 * Queues two animations on track 0 of a skeleton through one routine shared by the first start and
 * later enablings. The flag first stays true until start has played, so an enabling before that
 * does not play the entrance twice.
 */
#include "game/ui/UIAnimation.hpp"

#include "platform/anim/SkeletonAnimation.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

BQ_COMPONENT(UIAnimation) {
    type.field("skeletonAnimation", &UIAnimation::skeletonAnimation)
        .field("idle", &UIAnimation::idle)
        .field("pump", &UIAnimation::pump)
        .field("delay", &UIAnimation::delay);
}

namespace {
constexpr float kPumpTimeScale = 0.55f;
}

void UIAnimation::play() {
    SkeletonAnimation* skeleton = skeletonAnimation.get();
    if (!skeleton) {
        Log::error("UIAnimation on \"", gameObject().name(), "\": field \"skeletonAnimation\" is not set");
        return;
    }
    AnimationState& state = skeleton->state();
    auto entry = state.setAnimation(0, pump, false);
    if (!entry) return; // the state has logged the missing animation
    // Slows the pump: one second of animation takes about 1.8 seconds (1 / 0.55).
    entry->timeScale = kPumpTimeScale;
    state.addAnimation(0, idle, true, delay);
    // Captures a handle, not the raw pointer, so the callback does nothing if the skeleton is
    // gone. It clears track 1 only; the idle queued on track 0 goes on.
    entry->complete.subscribe([self = Handle<SkeletonAnimation>(skeleton)](TrackEntry&) {
        if (SkeletonAnimation* s = self.get()) s->state().clearTrack(1);
    });
}

void UIAnimation::start() {
    play();
    first = false;
}

void UIAnimation::onEnable() {
    if (!first) play();
}

void UIAnimation::onDisable() {
    if (SkeletonAnimation* skeleton = skeletonAnimation.get()) skeleton->state().clearTracks();
}

} // namespace bq
