#pragma once
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

class DrawList;
struct Affine2;

/// A small picture of plain coloured triangles in an object's local units, laid out once and drawn
/// as it is every frame: the pebbles and tufts of a ground piece, a bush, a sign.
class TrianglePicture {
public:
    struct Triangle {
        Vec2 a, b, c;
        Color color;
    };

    void clear() { triangles_.clear(); }
    [[nodiscard]] bool empty() const { return triangles_.empty(); }

    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color) { triangles_.push_back({a, b, c, color}); }
    /// Corners in order round the edge.
    void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color);
    /// An ellipse of `sides` slices.
    void blob(Vec2 centre, Vec2 radius, Color color, int sides = 10);
    /// The upper half of an ellipse standing on its centre.
    void dome(Vec2 centre, Vec2 radius, Color color, int sides = 8);

    /// Adds the triangles that may show through `local` (the object's world pose); with `each`,
    /// triangles out of view are left out one by one (worth it for a large piece).
    void draw(DrawList& list, const Affine2& local, bool each) const;

    /// In laying order, for a caller that sorts them further (into cells, say).
    [[nodiscard]] const std::vector<Triangle>& triangles() const { return triangles_; }

private:
    std::vector<Triangle> triangles_;
};

} // namespace bq
