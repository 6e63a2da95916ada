/*
 * Lays a hanging chain out once in `start`, as triangles in local units, and draws that picture
 * each frame at the object's position. A change to `length`, `link`, `from` or the colours after
 * `start` has no effect until it runs again.
 */
#include "game/level/Tether.hpp"

#include <algorithm>

#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Affine2.hpp"
#include "platform/render/DrawList.hpp"

namespace bq {

BQ_COMPONENT(Tether) {
    type.base("Renderer")
        .field("length", &Tether::length)
        .field("link", &Tether::link)
        .field("from", &Tether::from)
        .field("metal", &Tether::metal)
        .field("shine", &Tether::shine);
}

void Tether::start() {
    chain_.clear();
    // The floor keeps a zero or negative `link` from breaking the division. The defaults give 12 /
    // 0.32 = 37.5, so 37 links, with centres from 0.46 to 11.98.
    const float step = std::max(link, 0.05f);
    const int links = std::clamp(static_cast<int>(length / step), 1, 200);
    for (int i = 0; i < links; ++i) {
        const float y = from + step * (static_cast<float>(i) + 0.5f);
        if (i % 2 == 0) {
            // A link seen face on: a ring.
            chain_.blob({0, y}, {0.11f, step * 0.62f}, metal, 10);
            chain_.blob({0, y}, {0.05f, step * 0.36f}, shine, 8);
        } else {
            // The next one edge on: a bar.
            chain_.quad({-0.035f, y - step * 0.6f}, {0.035f, y - step * 0.6f}, {0.035f, y + step * 0.6f},
                        {-0.035f, y + step * 0.6f}, metal);
        }
    }
    // Rings and bars reach more than half a step either way, so neighbours overlap; this bracket
    // covers the chain's lower end.
    chain_.quad({-0.14f, from - 0.05f}, {0.14f, from - 0.05f}, {0.1f, from + 0.08f}, {-0.1f, from + 0.08f}, metal);
}

void Tether::draw(DrawList& list) {
    if (chain_.empty()) return;
    const Affine2 pose = Affine2::renderOf(transform());
    const Vec2 at{pose.tx, pose.ty};
    // Half of the whole span above the object: 0.5 * (0.3 + 12) = 6.15 by default, used both as
    // the circle's radius and as the height of its centre.
    const float half = 0.5f * (from + length);
    if (!list.visible({at.x, at.y + half}, half + 0.3f)) return;
    // Only the position is passed on, so the chain hangs straight while its object turns.
    chain_.draw(list, Affine2{1, 0, 0, 1, at.x, at.y}, true);
}

} // namespace bq
