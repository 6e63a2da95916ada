#include "game/level/JumpingEnemy.hpp"

#include "game/audio/AudioData.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/SkeletonAnimation.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

BQ_COMPONENT(JumpingEnemy) {
    type.oldName("JumpE");
    type.field("time", &JumpingEnemy::time)
        .field("deSync", &JumpingEnemy::deSync)
        .field("Jsync", &JumpingEnemy::Jsync)
        .field("jump", &JumpingEnemy::jump)
        .field("enemyJumpUP", &JumpingEnemy::enemyJumpUP)
        .field("enemyJumpDOWN", &JumpingEnemy::enemyJumpDOWN)
        .field("skeletonAnimation", &JumpingEnemy::skeletonAnimation)
        .field("jumping", &JumpingEnemy::jumping);
}

void JumpingEnemy::start() {
    timer = deSync;
    startPosition = transform().position();
    rb = Handle<Rigidbody2D>(gameObject().getComponent<Rigidbody2D>());
    anim = Handle<Animator>(gameObject().getComponent<Animator>());
}

void JumpingEnemy::fixedUpdate() {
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

void JumpingEnemy::AddAnimation(const std::string& animation) {
    SkeletonAnimation* s = skeletonAnimation.get();
    if (!s || animation.empty()) return;
    auto entry = s->state().addAnimation(1, animation, false, 0);
    if (!entry) return;
    Handle<JumpingEnemy> self(this);
    entry->complete.subscribe([self](TrackEntry& e) {
        if (JumpingEnemy* j = self.get()) j->OnSkeletonAnimationComplete(e);
    });
}

void JumpingEnemy::OnSkeletonAnimationComplete(TrackEntry&) {
    if (SkeletonAnimation* s = skeletonAnimation.get()) s->state().clearTrack(1);
}

} // namespace bq
