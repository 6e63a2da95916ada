#pragma once
#include "platform/physics/Collider2D.hpp"

namespace bq {

/// A rectangle of `size` (world units before scale) centred on `offset`, turned and scaled with
/// its object.
class BoxCollider2D : public Collider2D {
public:
    [[nodiscard]] Vec2 size() const { return size_; }
    void setSize(Vec2 size);

    [[nodiscard]] ColliderShape shapeIn(Vec2 framePosition, float frameRadians) const override;

private:
    Vec2 size_{1, 1};
};

} // namespace bq
