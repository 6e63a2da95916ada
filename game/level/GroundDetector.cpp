/*
 * Fits a thin collider under the top edge of the parent's first non-trigger box. awake() puts the
 * object on its own layer and turns off that layer's collisions, start() finds both boxes and
 * sizes the strip, and update() can copy the parent box's on/off state to it.
 */
#include "game/level/GroundDetector.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"

namespace bq {

BQ_COMPONENT(GroundDetector) { type.field("followsParent", &GroundDetector::followsParent); }

BoxCollider2D* GroundDetector::parentBox() const {
    SceneObject* parent = gameObject().parent();
    if (!parent) return nullptr;
    for (BoxCollider2D* box : parent->getComponents<BoxCollider2D>())
        if (!box->isTrigger()) return box;
    return nullptr;
}

void GroundDetector::awake() {
    gameObject().setLayer(kLayer);
    for (int layer = 0; layer < Physics2D::kLayerCount; ++layer)
        Physics2D::ignoreLayerCollision(kLayer, layer);
}

// Laid out at start, once the map has sized the parent.
void GroundDetector::start() {
    BoxCollider2D* top = parentBox();
    top_ = top;
    strip_ = gameObject().getComponent<BoxCollider2D>();
    if (!top) {
        Log::error("GroundDetector on \"", gameObject().name(), "\": its parent has no solid BoxCollider2D to sit in");
        return;
    }
    // A parent box of 4 by 1 with no offset gives a centre at 0.5 - 0.1 - 0.1 = 0.3 and a width of
    // 3.8, so the strip covers heights 0.2 to 0.4. The 0.1 floor keeps the width positive under a
    // very narrow parent.
    const Vec2 size = top->size(), offset = top->offset();
    transform().setLocalPosition({offset.x, offset.y + size.y / 2 - kDepth - kHeight / 2, 0});
    if (BoxCollider2D* strip = strip_.get()) strip->setSize({std::max(size.x - 2 * kDepth, 0.1f), kHeight});
}

void GroundDetector::update() {
    if (!followsParent) return;
    const BoxCollider2D* top = top_.get();
    BoxCollider2D* strip = strip_.get();
    if (top && strip && strip->enabled() != top->enabled()) strip->setEnabled(top->enabled());
}

} // namespace bq
