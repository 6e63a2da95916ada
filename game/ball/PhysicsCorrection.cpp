/*
 * Adds a constant force along the object's own up axis, so the push turns with the object; if
 * start finds no body, it logs an error and the physics steps do nothing.
 */
#include "game/ball/PhysicsCorrection.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

BQ_COMPONENT(PhysicsCorrection) {}

void PhysicsCorrection::start() {
    rb = Handle<Rigidbody2D>(gameObject().getComponent<Rigidbody2D>());
    if (!rb)
        Log::error("PhysicsCorrection on \"", gameObject().name(), "\": field \"rb\": no Rigidbody2D on the object");
}

void PhysicsCorrection::fixedUpdate() {
    if (Rigidbody2D* body = rb.get()) body->addForce(transform().up() * kForce, ForceMode2D::Force);
}

} // namespace bq
