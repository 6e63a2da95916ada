/*
 * Throws a body upward on a timer and pins it back where it started. fixedUpdate() counts up,
 * queues the jump animation ahead of the throw by `Jsync`, applies the force, and on later steps
 * watches for the body to come back down. At rest the landing branch runs on each step and holds
 * the body still with gravity off.
 */
#include "game/level/Hopper.hpp"

#include "game/audio/AudioData.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/SkeletonAnimation.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

BQ_COMPONENT(Hopper) {
    type.oldName("JumpE");
    type.field("time", &Hopper::time)
        .field("deSync", &Hopper::deSync)
        .field("Jsync", &Hopper::Jsync)
        .field("jump", &Hopper::jump)
        .field("enemyJumpUP", &Hopper::enemyJumpUP)
        .field("enemyJumpDOWN", &Hopper::enemyJumpDOWN)
        .field("skeletonAnimation", &Hopper::skeletonAnimation)
        .field("jumping", &Hopper::jumping);
}

void Hopper::start() {
    // A head start: with `time` 3 and `deSync` 1 the first throw comes after about 2 seconds,
    // later ones after about 3.
    timer = deSync;
    startPosition = transform().position();
    rb = Handle<Rigidbody2D>(gameObject().getComponent<Rigidbody2D>());
    anim = Handle<Animator>(gameObject().getComponent<Animator>());
}

void Hopper::fixedUpdate() {
    timer += Time::deltaTime();
    snappedBack = false;
    Rigidbody2D* body = rb.get();
    if (timer + Jsync > time) AddAnimation(jumping);
    if (timer > time && body) {
        body->setGravityScale(1);
        body->addForce({0, jump});
        if (enemyJumpUP) {
            const Vec3 p = transform().position();
            enemyJumpUP->Play(Vec3{p.x, p.y, -4});
        }
        hasJumped = true;
        timer = 0;
        if (Animator* a = anim.get()) a->setBool("b", true);
        // The body is still on its spot in this step, so without the flag the landing branch would
        // cancel the throw at once. By the next step it must be more than 0.1 up, or it counts as
        // landed.
        snappedBack = true;
    }
    if (!snappedBack && body && transform().position().y <= startPosition.y + 0.1f) {
        body->setVelocity({0, 0});
        body->setGravityScale(0);
        transform().setPosition(startPosition);
        if (Animator* a = anim.get()) a->setBool("b", false);
        if (hasJumped) {
            if (enemyJumpDOWN) enemyJumpDOWN->Play(transform());
            hasJumped = false;
        }
    }
}

void Hopper::AddAnimation(const std::string& animation) {
    SkeletonAnimation* s = skeletonAnimation.get();
    if (!s || animation.empty()) return;
    auto entry = s->state().addAnimation(1, animation, false, 0);
    if (!entry) return;
    // A handle, since the animation may finish after this component is gone.
    Handle<Hopper> self(this);
    entry->complete.subscribe([self](TrackEntry& e) {
        if (Hopper* j = self.get()) j->OnSkeletonAnimationComplete(e);
    });
}

void Hopper::OnSkeletonAnimationComplete(TrackEntry&) {
    if (SkeletonAnimation* s = skeletonAnimation.get()) s->state().clearTrack(1);
}

} // namespace bq
