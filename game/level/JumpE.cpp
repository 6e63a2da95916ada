/*
 * Runs a timed hop in fixed steps: when the timer passes `time`, gravity comes on and the `jump`
 * force is added. Later steps pin the object to its start, gravity off, once it is no more than
 * 0.1 above it. `hasJumped` spans launch to landing, so the landing sound plays once per hop.
 */
#include "game/level/JumpE.hpp"

#include "game/audio/AudioData.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/SkeletonAnimation.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

BQ_COMPONENT(JumpE) {
    type.field("time", &JumpE::time)
        .field("deSync", &JumpE::deSync)
        .field("Jsync", &JumpE::Jsync)
        .field("jump", &JumpE::jump)
        .field("enemyJumpUP", &JumpE::enemyJumpUP)
        .field("enemyJumpDOWN", &JumpE::enemyJumpDOWN)
        .field("skeletonAnimation", &JumpE::skeletonAnimation)
        .field("jumping", &JumpE::jumping);
}

void JumpE::start() {
    // With time 3 and deSync 1 the first jump comes after about 2 seconds, later ones after about
    // 3.
    timer = deSync;
    startLokacija = transform().position();
    rb = Handle<Rigidbody2D>(gameObject().getComponent<Rigidbody2D>());
    anim = Handle<Animator>(gameObject().getComponent<Animator>());
}

void JumpE::fixedUpdate() {
    timer += Time::deltaTime();
    prekidac = false;
    Rigidbody2D* body = rb.get();
    // `Jsync` is the animation's lead: with time 3 and Jsync 0.5 it is requested once the timer
    // passes 2.5.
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
        prekidac = true;
    }
    // The launch step must skip this: the object is still on its spot, and pinning it would switch
    // gravity off again.
    if (!prekidac && body && transform().position().y <= startLokacija.y + 0.1f) {
        body->setVelocity({0, 0});
        body->setGravityScale(0);
        transform().setPosition(startLokacija);
        if (Animator* a = anim.get()) a->setBool("b", false);
        if (hasJumped) {
            if (enemyJumpDOWN) enemyJumpDOWN->Play(transform());
            hasJumped = false;
        }
    }
}

void JumpE::AddAnimation(const std::string& animation) {
    SkeletonAnimation* s = skeletonAnimation.get();
    if (!s || animation.empty()) return;
    auto entry = s->state().addAnimation(1, animation, false, 0);
    if (!entry) return;
    Handle<JumpE> self(this);
    // The callback may outlive this component, so it goes through a handle and not `this`.
    entry->complete.subscribe([self](TrackEntry& e) {
        if (JumpE* j = self.get()) j->OnSkeletonAnimationComplete(e);
    });
}

void JumpE::OnSkeletonAnimationComplete(TrackEntry&) {
    if (SkeletonAnimation* s = skeletonAnimation.get()) s->state().clearTrack(1);
}

} // namespace bq
