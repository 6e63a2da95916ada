/*
 * Adds an upward force once the wait is over and the hopper has landed since its last jump. The
 * jump clears `onground`, and a collision with something tagged "ground" sets it again.
 */
#include "game/level/JumpEnem.hpp"

#include <random>

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

BQ_COMPONENT(JumpEnem) {
    type.field("vrijeme", &JumpEnem::vrijeme)
        .field("Force", &JumpEnem::Force)
        .field("randomRange", &JumpEnem::randomRange)
        .field("RandomMin", &JumpEnem::RandomMin)
        .field("RandomMax", &JumpEnem::RandomMax);
}

void JumpEnem::start() {
    timer = 0;
    onground = true;
    rb = Handle<Rigidbody2D>(gameObject().getComponent<Rigidbody2D>());
}

void JumpEnem::update() {
    timer += Time::deltaTime();
    // The timer runs on in the air, so a flight longer than `vrijeme` is followed by a jump right
    // after landing.
    if (timer <= vrijeme || !onground) return;
    float force = Force;
    if (randomRange) {
        static std::mt19937 random{std::random_device{}()};
        // The distribution needs ordered bounds; an equal or reversed range, such as 8 to 2, gives
        // `RandomMin`.
        force = RandomMin < RandomMax ? std::uniform_real_distribution<float>(RandomMin, RandomMax)(random) : RandomMin;
    }
    if (Rigidbody2D* body = rb.get()) body->addForce({0, force});
    timer = 0;
    onground = false;
}

void JumpEnem::onCollisionEnter2D(const Collision2D& collision) {
    if (collision.tag() == "ground") onground = true;
}

} // namespace bq
