/*
 * Throws the ball off along the trampoline's up axis and then ignores it for a while. `usao` is
 * true when the trampoline is ready; the trigger clears it and `update()` sets it again after
 * `time` seconds.
 */
#include "game/level/jumpoff.hpp"

#include "game/audio/AudioData.hpp"
#include "game/ball/Krug.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

BQ_COMPONENT(jumpoff) {
    type.field("time", &jumpoff::time).field("JumpPower", &jumpoff::JumpPower).field("trampoline", &jumpoff::trampoline);
}

void jumpoff::start() { anim = Handle<Animator>(gameObject().getComponent<Animator>()); }

void jumpoff::onTriggerEnter2D(Collider2D& other) {
    if (other.tag() != "ball" || !usao) return;
    Krug::jumping = true;
    // Cleared before the checks below, so a hit that ends in an error also waits out `time`
    // instead of logging again on the next touch.
    usao = false;
    Animator* a = anim.get();
    if (!a) {
        Log::error("jumpoff on \"", gameObject().name(), "\": field \"anim\" is empty (no Animator)");
        return;
    }
    a->setTrigger("jump");
    auto* rb = other.gameObject().getComponent<Rigidbody2D>();
    if (!rb) {
        Log::error("jumpoff on \"", gameObject().name(), "\": \"", other.gameObject().name(), "\" has no Rigidbody2D");
        return;
    }
    // Dropping the old velocity first makes the throw equally strong however fast the ball fell.
    // The push follows the trampoline's own up, so tilting it aims the throw.
    rb->setVelocity({0, 0});
    rb->addForce(transform().up() * JumpPower);
    // Checked last, so a missing sound does not cost the ball its bounce.
    if (!trampoline) {
        Log::error("jumpoff on \"", gameObject().name(), "\": field \"trampoline\" is not set");
        return;
    }
    trampoline->Play(transform());
}

void jumpoff::update() {
    // The timer runs only while the trampoline is spent, so each wait starts from 0.
    if (usao) return;
    timer += Time::deltaTime();
    if (timer > time) {
        timer = 0;
        usao = true;
    }
}

} // namespace bq
