/*
 * Breaks simple shapes into triangles and hands them to a `DrawList`. The laying order is kept, so
 * a later shape is submitted after an earlier one.
 */
#include "game/level/TrianglePicture.hpp"

#include <cmath>

#include "platform/render/Affine2.hpp"
#include "platform/render/DrawList.hpp"

namespace bq {

// Cut along the line from a to c, so the corners must go round a convex shape.
void TrianglePicture::quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
    triangle(a, b, c, color);
    triangle(a, c, d, color);
}

void TrianglePicture::blob(Vec2 centre, Vec2 radius, Color color, int sides) {
    // Starts at the right end and fans round the centre; 10 sides make slices of 36 degrees, and
    // zero sides lay nothing.
    Vec2 prev{centre.x + radius.x, centre.y};
    for (int i = 1; i <= sides; ++i) {
        const float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        const Vec2 p{centre.x + radius.x * std::cos(t), centre.y + radius.y * std::sin(t)};
        triangle(centre, prev, p, color);
        prev = p;
    }
}

void TrianglePicture::dome(Vec2 centre, Vec2 radius, Color color, int sides) {
    Vec2 prev{centre.x + radius.x, centre.y};
    for (int i = 1; i <= sides; ++i) {
        // Half a turn only, from the right end over the top to the left, which leaves a flat base
        // at the centre's height.
        const float t = 3.14159265f * static_cast<float>(i) / static_cast<float>(sides);
        const Vec2 p{centre.x + radius.x * std::cos(t), centre.y + radius.y * std::sin(t)};
        triangle(centre, prev, p, color);
        prev = p;
    }
}

void TrianglePicture::draw(DrawList& list, const Affine2& local, bool each) const {
    if (triangles_.empty()) return;
    const Affine2 m = list.worldToPixels().after(local);
    const float margin = 0.5f * local.scale();
    int next = list.use(nullptr, true);
    for (const Triangle& t : triangles_) {
        // Only corner a is tested, with a margin of 0.5 local units, so `each` suits pictures
        // whose triangles reach no further than that from their first corner.
        if (each && !list.visible(local.apply(t.a), margin)) continue;
        list.vertex(m.apply(t.a), t.color);
        list.vertex(m.apply(t.b), t.color);
        list.vertex(m.apply(t.c), t.color);
        list.triangle(next, next + 1, next + 2);
        // Moves on only for triangles that were added, so the indices stay in step with the
        // vertices when some are skipped.
        next += 3;
    }
}

} // namespace bq
