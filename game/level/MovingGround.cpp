/*
 * Makes a colliding object tagged "ball" a child of this one until contact ends, then leaves it
 * with no parent, whatever it had before.
 */
#include "game/level/MovingGround.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

BQ_COMPONENT(MovingGround) {}

void MovingGround::onCollisionEnter(SceneObject& other) {
    if (!other.compareTag("ball")) return;
    other.setParent(&gameObject(), true);
    Log::info("MovingGround: the ball is on the moving ground");
}

void MovingGround::onCollisionExit(SceneObject& other) {
    if (other.compareTag("ball")) other.setParent(nullptr, true);
}

} // namespace bq
