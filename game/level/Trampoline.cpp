/*
 * Throws the ball when it enters the trigger, then ignores it until `update` has counted out the
 * rest time. `armed` links the two: the trigger clears it, and the timer, which runs only while it
 * is false, sets it again.
 */
#include "game/level/Trampoline.hpp"

#include "game/audio/AudioData.hpp"
#include "game/ball/Ball.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

BQ_COMPONENT(Trampoline) {
    type.oldName("jumpoff");
    type.field("time", &Trampoline::time)
        .field("JumpPower", &Trampoline::JumpPower)
        .field("trampoline", &Trampoline::trampoline);
}

void Trampoline::start() { anim = Handle<Animator>(gameObject().getComponent<Animator>()); }

void Trampoline::onTriggerEnter2D(Collider2D& other) {
    if (other.tag() != "ball" || !armed) return;
    Ball::jumping = true;
    // Cleared before the reference checks, so a trampoline with something missing also rests, and
    // logs at most once per rest.
    armed = false;
    Animator* a = anim.get();
    if (!a) {
        Log::error("Trampoline on \"", gameObject().name(), "\": field \"anim\" is empty (no Animator)");
        return;
    }
    a->setTrigger("jump");
    auto* rb = other.gameObject().getComponent<Rigidbody2D>();
    if (!rb) {
        Log::error("Trampoline on \"", gameObject().name(), "\": \"", other.gameObject().name(),
                   "\" has no Rigidbody2D");
        return;
    }
    // The ball's own speed is dropped first, so the throw does not depend on how fast or from
    // where it came in.
    rb->setVelocity({0, 0});
    rb->addForce(transform().up() * JumpPower);
    // Checked after the throw, so a missing cue costs only the sound.
    if (!trampoline) {
        Log::error("Trampoline on \"", gameObject().name(), "\": field \"trampoline\" is not set");
        return;
    }
    trampoline->Play(transform());
}

void Trampoline::update() {
    if (armed) return;
    timer += Time::deltaTime();
    // The test is strict: with `time` 0.5 and frames of 0.2 s, the sums 0.2 and 0.4 fail and 0.6
    // arms it. The excess is dropped, not carried into the next rest.
    if (timer > time) {
        timer = 0;
        armed = true;
    }
}

} // namespace bq
