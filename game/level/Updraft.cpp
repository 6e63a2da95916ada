/*
 * Turns trigger events into a lift on the ball. The enter and exit callbacks record which ball
 * came in and whether it is inside, and update reads both each frame. Leaving clears only
 * ballInside, so rider keeps the last ball and the flag alone decides whether a force is applied.
 */
#include "game/level/Updraft.hpp"

#include "game/ball/Ball.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

BQ_COMPONENT(Updraft) {
    type.oldName("Hover");
    type.oldFieldName("jacina", "strength");
    type.field("strength", &Updraft::strength);
}

void Updraft::onTriggerEnter2D(Collider2D& other) {
    if (other.tag() != "ball") return;
    rider = Handle<SceneObject>(other.gameObject());
    ballInside = true;
}

void Updraft::onTriggerExit2D(Collider2D& other) {
    if (other.tag() == "ball") ballInside = false;
}

void Updraft::update() {
    if (!ballInside) return;
    Log::debug("HAHAH");
    SceneObject* ball = rider.get();
    Ball* ballController = ball ? ball->getComponent<Ball>() : nullptr;
    Rigidbody2D* rb = ballController ? ballController->rb.get() : nullptr;
    // A null at any step from rider to Ball to rb ends here, so no force is applied without a
    // body.
    if (!rb) {
        Log::error("Updraft on \"", gameObject().name(), "\": field \"rider\" ",
                   !ballController ? "has no Ball" : "has a Ball whose \"rb\" is empty");
        return;
    }
    rb->addForce({0, strength * Time::deltaTime()});
}

} // namespace bq
