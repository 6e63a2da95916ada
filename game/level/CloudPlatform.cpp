/*
 * One timer drives a two-state cycle: update counts up, flips `exploded` when the current state's
 * time is reached, and starts again from zero. Each flip queues a one-shot on track 1, which is
 * cleared when the one-shot completes. The looping idle on track 2 is cleared at the burst and
 * queued again on re-forming.
 */
#include "game/level/CloudPlatform.hpp"

#include "platform/anim/SkeletonAnimation.hpp"
#include "platform/anim/TrackEntry.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"

namespace bq {

BQ_COMPONENT(CloudPlatform) {
    type.field("explodeTime", &CloudPlatform::explodeTime)
        .field("reappearTime", &CloudPlatform::reappearTime)
        .field("skeletonAnimation", &CloudPlatform::skeletonAnimation)
        .field("idle", &CloudPlatform::idle)
        .field("explode", &CloudPlatform::explode)
        .field("reverse", &CloudPlatform::reverse);
}

SkeletonAnimation* CloudPlatform::skeleton() {
    SkeletonAnimation* s = skeletonAnimation.get();
    if (!s && !skeletonLogged_) {
        skeletonLogged_ = true;
        Log::error("CloudPlatform on \"", gameObject().name(), "\": field \"skeletonAnimation\" is not set");
    }
    return s;
}

// The timer runs whether or not there is a picture: the top that holds the ball follows it.
void CloudPlatform::update() {
    timer += Time::deltaTime();
    if (timer >= reappearTime && exploded) {
        exploded = false;
        // Without this reset the burst test below could pass in the same frame. With explodeTime 2
        // and reappearTime 1 the cloud bursts at about 2 s, re-forms at 3 and bursts again at 5,
        // each phase running over by up to a frame.
        timer = 0;
        if (SkeletonAnimation* s = skeleton()) {
            s->state().addAnimation(2, idle, true, 0);
            AddAnimation(reverse);
        }
    }
    if (timer >= explodeTime && !exploded) {
        exploded = true;
        timer = 0;
        if (SkeletonAnimation* s = skeleton()) {
            s->state().clearTrack(2);
            AddAnimation(explode);
        }
    }
}

void CloudPlatform::AddAnimation(const std::string& animation) {
    SkeletonAnimation* s = skeleton();
    if (!s) return;
    auto entry = s->state().addAnimation(1, animation, false, 0);
    if (!entry) return; // an unknown name is logged by the state
    // The callback captures a handle, not `this`, so a completion that arrives after the cloud is
    // gone does nothing.
    Handle<CloudPlatform> self(this);
    entry->complete.subscribe([self](TrackEntry& e) {
        if (CloudPlatform* c = self.get()) c->OnSkeletonAnimationComplete(e);
    });
}

void CloudPlatform::OnSkeletonAnimationComplete(TrackEntry&) {
    if (SkeletonAnimation* s = skeleton()) s->state().clearTrack(1);
}

} // namespace bq
