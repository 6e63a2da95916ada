/*
 * Both shapes append coloured vertices to the draw list and join them by index, counting from the
 * one use() returns before the first vertex.
 */
#include "game/level/NightDraw.hpp"

#include <cmath>

#include "platform/render/DrawList.hpp"

namespace bq {

void NightDraw::quad(DrawList& list, const Vec2 (&p)[4], const Color (&c)[4]) {
    const int at = list.use(nullptr, false);
    for (int i = 0; i < 4; ++i)
        list.vertex(p[i], c[i]);
    // The two triangles share the diagonal from corner 0 to corner 2, which suits convex quads.
    list.triangle(at, at + 1, at + 2);
    list.triangle(at, at + 2, at + 3);
}

void NightDraw::disc(DrawList& list, Vec2 centre, float radius, Color inner, Color outer, int sides) {
    const int at = list.use(nullptr, false);
    list.vertex(centre, inner);
    for (int i = 0; i < sides; ++i) {
        const float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        list.vertex({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)}, outer);
    }
    // The remainder closes the ring: with 12 sides the last slice joins rim vertex 11 back to 0.
    for (int i = 0; i < sides; ++i)
        list.triangle(at, at + 1 + i, at + 1 + (i + 1) % sides);
}

} // namespace bq
