#include "game/level/GroundPiece.hpp"

#include <algorithm>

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
            child->transform().setLocalPosition({0, top - grassHeight / 2 + 0.08f, 0});
            if (auto* s = child->getComponent<SpriteRenderer>()) s->sprite.shape.size = {size.x + 0.12f, grassHeight};
        } else if (child->name() == "groundDetector") {
            // Solid, so the preview's probe finds it, and sunk just inside the top, so the ball
            // never touches it.
            child->transform().setLocalPosition({0, top - kDetectorDepth - kDetectorHeight / 2, 0});
            if (auto* box = child->getComponent<BoxCollider2D>())
                box->setSize({std::max(size.x - 2 * kDetectorDepth, 0.1f), kDetectorHeight});
        }
    }
}

} // namespace bq
