/*
 * Adds its points to the shared `GatePoints::pointsCollected` when the ball enters, then switches
 * itself off.
 */
#include "game/level/PointPickup.hpp"

#include "game/level/GatePoints.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/Collider2D.hpp"

namespace bq {

BQ_COMPONENT(PointPickup) {
    type.oldName("Poen");
    type.oldFieldName("poen", "points");
    type.field("points", &PointPickup::points);
}

void PointPickup::onTriggerEnter2D(Collider2D& other) {
    // The active test stops a further contact from counting the points twice.
    if (other.tag() != "ball" || !gameObject().activeSelf()) return;
    GatePoints::pointsCollected += points;
    gameObject().setActive(false);
}

} // namespace bq
