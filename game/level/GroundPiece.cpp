/*
 * Fits a ground piece to its `size` once, when it is created: the collider and earth sprite on the
 * object itself, then the strip on children named "grass". A part that is absent is skipped.
 */
#include "game/level/GroundPiece.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(GroundPiece) { type.field("size", &GroundPiece::size).field("grassHeight", &GroundPiece::grassHeight); }

void GroundPiece::awake() {
    if (auto* box = gameObject().getComponent<BoxCollider2D>()) box->setSize(size);
    if (auto* earth = gameObject().getComponent<SpriteRenderer>()) earth->sprite.shape.size = size;
    const float top = size.y / 2;
    for (SceneObject* child : gameObject().children()) {
        if (child->name() == "grass") {
            // With size.y 1 and grassHeight 0.45 the centre lands at 0.5 - 0.225 + 0.08 = 0.355,
            // so the strip ends 0.08 above `top`.
            child->transform().setLocalPosition({0, top - grassHeight / 2 + 0.08f, 0});
            if (auto* s = child->getComponent<SpriteRenderer>()) s->sprite.shape.size = {size.x + 0.12f, grassHeight};
        }
    }
}

} // namespace bq
