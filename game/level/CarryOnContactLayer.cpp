/*
 * Makes whatever collides a child of this object and also puts it on kLayer; nothing here restores
 * its former layer.
 */
#include "game/level/CarryOnContactLayer.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/Collision2D.hpp"

namespace bq {

BQ_COMPONENT(CarryOnContactLayer) { type.oldName("MP"); }

void CarryOnContactLayer::onCollisionEnter2D(const Collision2D& collision) {
    collision.gameObject().setParent(&gameObject(), true);
    collision.gameObject().setLayer(kLayer);
}

} // namespace bq
