/*
 * Counts the colliders inside the trigger and picks the sprite's colour from that count at each
 * entry and exit, so with two inside, the first to leave changes nothing.
 */
#include "platform/sandbox/TintWhileOccupied.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

void TintWhileOccupied::start() {
    if (auto* sprite = gameObject().getComponent<SpriteRenderer>()) idleColor_ = sprite->color;
}

void TintWhileOccupied::onTriggerEnter2D(Collider2D&) {
    ++inside_;
    apply();
}

void TintWhileOccupied::onTriggerExit2D(Collider2D&) {
    // Stopping at 0 keeps an unmatched exit from cancelling out the next entry.
    if (inside_ > 0) --inside_;
    apply();
}

void TintWhileOccupied::apply() {
    auto* sprite = gameObject().getComponent<SpriteRenderer>();
    if (!sprite) return;
    sprite->color = inside_ > 0 ? occupiedColor : idleColor_;
}

BQ_COMPONENT(TintWhileOccupied) { type.field("occupiedColor", &TintWhileOccupied::occupiedColor); }

} // namespace bq
