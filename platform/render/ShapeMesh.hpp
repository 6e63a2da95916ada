#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Vec2.hpp"

namespace bq {

enum class ShapeKind { Box, Circle, RoundedBox, Capsule, Triangle, Polygon };
enum class GradientKind { None, Vertical, Horizontal, Radial };

/// The geometry of a shape, in local units centred on the origin. Colours are applied when drawing:
/// each vertex carries where it lies on the gradient (`shade`, 0 = the main colour, 1 = the
/// gradient's other end) and whether it belongs to the outline, so a colour or alpha change never
/// rebuilds the mesh.
struct ShapeMesh {
    struct Vertex {
        Vec2 position;
        Vec2 uv; // 0..1 across the shape's box, v from the top
        float shade = 0;
        bool outline = false;
    };
    std::vector<Vertex> vertices;
    std::vector<int> indices; // triangles: the fill's first, then the outline's
    /// A convex fill whose ring is vertices 0..ringSize-1 and whose triangles are the first
    /// `ringSize - 2` of `indices`; a renderer may cut it again from another corner (`zigzag`).
    int ringSize = 0;

    /// What the mesh is built from.
    struct Params {
        ShapeKind kind = ShapeKind::Box;
        Vec2 size{1, 1};
        float cornerRadius = 0.25f; // rounded box, world units
        int sides = 6;              // polygon without points: a regular one
        std::vector<Vec2> points;   // polygon: its corners, either winding
        float outlineWidth = 0;     // drawn inside the edge
        GradientKind gradient = GradientKind::None;
        bool operator==(const Params&) const = default;
    };
    [[nodiscard]] static ShapeMesh build(const Params& p);

    /// The closed edge of a shape, counter-clockwise.
    [[nodiscard]] static std::vector<Vec2> edge(const Params& p);
    /// Triangles of a convex ring of `n` vertices as a strip that zigzags down from corner `top`.
    /// Software rasterisers test every pixel of each triangle's bounding box: slabs across the
    /// shape waste far fewer than slices from its centre.
    static void zigzag(int n, int top, std::vector<int>& out);
    /// Triangles of a simple polygon (counter-clockwise), by ear clipping.
    [[nodiscard]] static std::vector<int> triangulate(const std::vector<Vec2>& polygon);
};

} // namespace bq
