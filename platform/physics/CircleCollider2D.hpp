#pragma once
#include "platform/physics/Collider2D.hpp"

namespace bq {

/// A circle of `radius` (world units before scale) centred on `offset`; the larger of the
/// object's two scales applies, so a squashed object keeps a round collider.
class CircleCollider2D : public Collider2D {
public:
    [[nodiscard]] float radius() const { return radius_; }
    void setRadius(float radius);

    [[nodiscard]] ColliderShape shapeIn(Vec2 framePosition, float frameRadians) const override;

private:
    float radius_ = 0.5f;
};

} // namespace bq
