// Our collider outlines as Box2D shapes.
#include "platform/physics/ShapeFitting.hpp"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/Box2DBridge.hpp"
#include "platform/physics/Collider2D.hpp"

namespace bq {

// Fills one of the caller's two shapes from an outline and returns a pointer to it, so the result
// lives as long as that shape. Circles get a minimum radius, and four-cornered outlines become
// polygons.
const b2Shape* fitShape(const ColliderShape& s, b2PolygonShape& polygon, b2CircleShape& circle) {
    if (s.kind == ColliderShape::Kind::Circle) {
        circle.m_p = toB2(s.points[0]);
        circle.m_radius = std::max(s.radius, b2_linearSlop);
        return &circle;
    }
    const b2Vec2 p0 = toB2(s.points[0]), ex = toB2(s.points[1]) - p0, ey = toB2(s.points[3]) - p0;
    const float w = ex.Length(), h = ey.Length();
    // `Set` merges points that lie too close together, so thin outlines become boxes with a
    // minimum half size: 3 by 0 gives half sizes of 1.5 and one slop.
    if (w < 2.0f * b2_linearSlop || h < 2.0f * b2_linearSlop) {
        const b2Vec2 centre = p0 + 0.5f * (ex + ey);
        const float angle = w > 0 ? std::atan2(ex.y, ex.x) : 0.0f;
        polygon.SetAsBox(std::max(0.5f * w, b2_linearSlop), std::max(0.5f * h, b2_linearSlop), centre, angle);
        return &polygon;
    }
    b2Vec2 pts[4];
    for (int i = 0; i < 4; ++i)
        pts[i] = toB2(s.points[static_cast<std::size_t>(i)]);
    polygon.Set(pts, 4);
    return &polygon;
}

} // namespace bq
