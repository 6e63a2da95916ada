/*
 * Gives a circle's centre in a rigid frame and its scaled radius, and registers the radius field
 * for loading; a new radius refits the simulated shape.
 */
#include "platform/physics/CircleCollider2D.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/AuthoredSetter.hpp"

namespace bq {

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

ColliderShape CircleCollider2D::shapeIn(Vec2 framePosition, float frameRadians) const {
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.points[0] = toFrame(t.transformPoint(offset()), framePosition, frameRadians);
    // Radius 0.5 under scale (-2, 1) gives 1: fabs keeps a mirrored object's radius positive.
    s.radius = std::fabs(radius_) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return s;
}

BQ_COMPONENT(CircleCollider2D) {
    type.base("Collider2D").field("radius", authoredSetter(&CircleCollider2D::setRadius, 1e-3f, 1e6f));
}

} // namespace bq
