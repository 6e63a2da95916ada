/*
 * Builds meshes for a range of shapes and measures the result. One test sums the area of the fill
 * triangles and holds it against the exact area of the shape, while the helper that sums also
 * checks the winding of each triangle it counts. The other takes a single box with an outline and
 * a gradient and reads position, outline flag and shade from its vertices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/ShapeMesh.hpp"

namespace bq {
namespace {

// A triangle counts as outline when its first vertex does, and is then left out of the sum. An
// empty mesh gives zero.
float fillArea(const ShapeMesh& m) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        if (a.outline) continue;
        const Vec2 p = a.position, q = m.vertices[m.indices[i + 1]].position, r = m.vertices[m.indices[i + 2]].position;
        // The cross product of two edges is twice the signed area, positive when
        // counter-clockwise: (0,0), (2,0), (2,2) gives 2 * 2 - 0 * 2 = 4, so an area of 2. The
        // small negative allowance lets slivers of no real area pass.
        const float twice = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        EXPECT_GE(twice, -1e-5f) << "every fill triangle winds the same way";
        area += 0.5f * std::abs(twice);
    }
    return area;
}

ShapeMesh::Params shape(ShapeKind kind, Vec2 size, float cornerRadius = 0.25f, int sides = 6) {
    ShapeMesh::Params p;
    p.kind = kind;
    p.size = size;
    p.cornerRadius = cornerRadius;
    p.sides = sides;
    return p;
}

} // namespace

TEST(ShapeMesh, FilledAreaMatchesTheShape) {
    constexpr float pi = 3.14159265f;
    struct Case {
        const char* name;
        ShapeMesh::Params p;
        float area, tolerance;
    };
    ShapeMesh::Params concave;
    concave.kind = ShapeKind::Polygon;
    concave.points = {{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}; // an L, clockwise parts and all
    ShapeMesh::Params reversed = concave;
    std::reverse(reversed.points.begin(), reversed.points.end());
    // Curved shapes get a wider tolerance because straight triangle edges only approximate an arc.
    // The rounded box loses (4 - pi) * r * r at its corners, about 0.215 of 8. The four-sided
    // polygon has its corners on a circle of diameter 2, so its area is 2 and not 4.
    const Case cases[] = {
        {"box", shape(ShapeKind::Box, {3, 2}), 6, 1e-4f},
        {"circle", shape(ShapeKind::Circle, {2, 2}), pi, 0.02f},
        {"ellipse", shape(ShapeKind::Circle, {4, 2}), 2 * pi, 0.05f},
        {"rounded box", shape(ShapeKind::RoundedBox, {4, 2}, 0.5f), 8 - (4 - pi) * 0.25f, 0.01f},
        {"capsule", shape(ShapeKind::Capsule, {4, 2}), 2 * 2 + pi, 0.02f},
        {"triangle", shape(ShapeKind::Triangle, {2, 3}), 3, 1e-4f},
        {"square by sides", shape(ShapeKind::Polygon, {2, 2}, 0, 4), 2, 1e-4f},
        {"concave polygon", concave, 3, 1e-4f},
        {"concave polygon, other winding", reversed, 3, 1e-4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(fillArea(ShapeMesh::build(c.p)), c.area, c.tolerance);
    }
}

TEST(ShapeMesh, OutlineLiesInsideTheEdgeAndGradientsShadeEnds) {
    ShapeMesh::Params p = shape(ShapeKind::Box, {2, 2});
    p.outlineWidth = 0.25f;
    p.gradient = GradientKind::Vertical;
    const ShapeMesh m = ShapeMesh::build(p);
    int ring = 0;
    for (const auto& v : m.vertices) {
        EXPECT_LE(std::abs(v.position.x), 1.0f + 1e-5f);
        EXPECT_LE(std::abs(v.position.y), 1.0f + 1e-5f);
        if (v.outline) {
            ++ring;
            // The box reaches 1 from its centre and the outline is 0.25 wide, so an outline vertex
            // has at least one coordinate of 0.75 or more.
            EXPECT_GE(std::max(std::abs(v.position.x), std::abs(v.position.y)), 0.75f - 1e-4f);
        }
        if (!v.outline && v.position.y > 0.99f) {
            EXPECT_NEAR(v.shade, 0, 1e-5f) << "the main colour is on top";
        }
        if (!v.outline && v.position.y < -0.99f) {
            EXPECT_NEAR(v.shade, 1, 1e-5f);
        }
    }
    EXPECT_EQ(ring, 8);
}

} // namespace bq
