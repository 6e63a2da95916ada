/*
 * Counts time in update() and pushes the body upwards once the interval has passed and the enemy
 * is on the ground; a collision with something tagged "ground" arms the next jump.
 */
#include "game/level/JumpingEnemy.hpp"

#include <random>

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

BQ_COMPONENT(JumpingEnemy) {
    type.oldFieldName("vrijeme", "interval");
    type.oldName("JumpEnem");
    type.field("interval", &JumpingEnemy::interval)
        .field("Force", &JumpingEnemy::Force)
        .field("randomRange", &JumpingEnemy::randomRange)
        .field("RandomMin", &JumpingEnemy::RandomMin)
        .field("RandomMax", &JumpingEnemy::RandomMax);
}

void JumpingEnemy::start() {
    timer = 0;
    onground = true;
    rb = Handle<Rigidbody2D>(gameObject().getComponent<Rigidbody2D>());
}

void JumpingEnemy::update() {
    timer += Time::deltaTime();
    // The timer runs on in the air: with an interval of 2 and a flight of 3 seconds, the next jump
    // comes in the first update after landing.
    if (timer <= interval || !onground) return;
    float force = Force;
    if (randomRange) {
        static std::mt19937 random{std::random_device{}()};
        // The distribution needs ordered bounds, so an equal or reversed range falls back to
        // RandomMin.
        force = RandomMin < RandomMax ? std::uniform_real_distribution<float>(RandomMin, RandomMax)(random) : RandomMin;
    }
    if (Rigidbody2D* body = rb.get()) body->addForce({0, force});
    timer = 0;
    onground = false;
}

void JumpingEnemy::onCollisionEnter2D(const Collision2D& collision) {
    if (collision.tag() == "ground") onground = true;
}

} // namespace bq
