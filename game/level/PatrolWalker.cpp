/*
 * Moves an object in a straight line towards one of two markers and swaps the goal once it is near
 * enough. `start` clears `moving` when a marker is unset, which stops `update` for good; otherwise
 * `towardsRight` picks the goal in each frame.
 */
#include "game/level/PatrolWalker.hpp"

#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"

namespace bq {

BQ_COMPONENT(PatrolWalker) {
    type.oldFieldName("lijevo", "leftMarker");
    type.oldFieldName("desno", "rightMarker");
    type.oldFieldName("minUdaljenost", "turnDistance");
    type.oldName("MoveAI");
    type.field("leftMarker", &PatrolWalker::leftMarker)
        .field("rightMarker", &PatrolWalker::rightMarker)
        .field("turnDistance", &PatrolWalker::turnDistance)
        .field("speed", &PatrolWalker::speed)
        .field("SwapSprite", &PatrolWalker::SwapSprite);
}

void PatrolWalker::start() {
    if (leftMarker.get() && rightMarker.get()) return;
    Log::error("PatrolWalker on \"", gameObject().name(), "\": field \"",
               leftMarker.get() ? "rightMarker" : "leftMarker", "\" is not set; it stands still");
    moving = false;
}

void PatrolWalker::update() {
    if (!moving) return;
    SceneObject* marker = towardsRight ? rightMarker.get() : leftMarker.get();
    if (!marker) return;
    const Vec3 from = transform().position(), to = marker->transform().position();
    const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz), step = speed * Time::deltaTime();
    // A step that would pass the marker lands on it instead. The d == 0 test also keeps a negative
    // step from dividing by zero.
    const Vec3 at =
        d <= step || d == 0 ? to : Vec3{from.x + dx / d * step, from.y + dy / d * step, from.z + dz / d * step};
    transform().setPosition(at);
    const float left =
        std::sqrt((to.x - at.x) * (to.x - at.x) + (to.y - at.y) * (to.y - at.y) + (to.z - at.z) * (to.z - at.z));
    // Measured after the move, and strictly: with `turnDistance` 0 the walker would stop on the
    // marker, since 0 is not below 0.
    if (left >= turnDistance) return;
    towardsRight = !towardsRight;
    if (SwapSprite)
        if (SceneObject* picture = gameObject().child(0)) {
            // Only the first child is mirrored, so the walker's own scale stays as it was.
            Vec3 s = picture->transform().localScale();
            s.x = -s.x;
            picture->transform().setLocalScale(s);
        }
}

} // namespace bq
