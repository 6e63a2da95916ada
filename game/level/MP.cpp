/*
 * Both components reparent whatever starts a collision with them, with no check of tag or type;
 * `MP` also changes that object's layer.
 */
#include "game/level/MP.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/Collision2D.hpp"

namespace bq {

BQ_COMPONENT(Movingplatform) {}
BQ_COMPONENT(MP) {}

void Movingplatform::onCollisionEnter2D(const Collision2D& collision) {
    collision.gameObject().setParent(&gameObject(), true);
}

void MP::onCollisionEnter2D(const Collision2D& collision) {
    collision.gameObject().setParent(&gameObject(), true);
    collision.gameObject().setLayer(kLayer);
}

} // namespace bq
