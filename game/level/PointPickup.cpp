#include "game/level/PointPickup.hpp"

#include "game/level/GatePoints.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/Collider2D.hpp"

namespace bq {

BQ_COMPONENT(PointPickup) { type.oldName("Poen"); type.field("poen", &PointPickup::poen); }

void PointPickup::onTriggerEnter2D(Collider2D& other) {
    if (other.tag() != "ball" || !gameObject().activeSelf()) return;
    GatePoints::poeni += poen;
    gameObject().setActive(false);
}

} // namespace bq
