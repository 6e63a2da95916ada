/*
 * Reparents whatever collides, with no check of tag or side, so it then moves with this object's
 * transform.
 */
#include "game/level/CarryOnContact.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/Collision2D.hpp"

namespace bq {

BQ_COMPONENT(CarryOnContact) { type.oldName("Movingplatform"); }

void CarryOnContact::onCollisionEnter2D(const Collision2D& collision) {
    collision.gameObject().setParent(&gameObject(), true);
}

} // namespace bq
