#pragma once
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Fadeable.hpp"
#include "platform/core/Vec3.hpp"
#include "platform/render/Renderer.hpp"

namespace bq {

/// A polyline of constant or tapering width (world units), coloured from its start to its end.
/// Points are in world space, or in the object's local space when `useWorldSpace` is false
/// (they then move, turn and scale with the object). `loop` joins the last point to the first.
class LineRenderer : public Renderer, public Fadeable {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor{255, 255, 255, 255}, endColor{255, 255, 255, 255};

    [[nodiscard]] int positionCount() const { return static_cast<int>(points_.size()); }
    /// Grows with points at the origin or drops points from the end.
    void setPositionCount(int count);
    /// Out-of-range indices are logged and ignored.
    void setPosition(int index, Vec3 position);
    [[nodiscard]] Vec3 getPosition(int index) const;
    void setPositions(std::vector<Vec3> positions) { points_ = std::move(positions); }
    [[nodiscard]] const std::vector<Vec3>& positions() const { return points_; }
    void setWidth(float width) { startWidth = endWidth = width; }
    void setColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }

    /// Fades both ends together; reads the start's alpha.
    [[nodiscard]] float alpha() const override { return startColor.alphaF(); }
    void setAlpha(float a) override;

    void draw(DrawList& list) override;

private:
    std::vector<Vec3> points_;
    std::vector<Vec2> scratch_; // pixel positions, kept to spare an allocation per frame
};

} // namespace bq
