/*
 * Turns a box's size and offset into four corner points in a rigid frame and registers the
 * loadable size field. Loading goes through setSize like any other change, which refits the
 * simulated shape if there is one.
 */
#include "platform/physics/BoxCollider2D.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/AuthoredSetter.hpp"

namespace bq {

void BoxCollider2D::setSize(Vec2 size) {
    size_ = size;
    shapeChanged();
}

ColliderShape BoxCollider2D::shapeIn(Vec2 framePosition, float frameRadians) const {
    const Transform& t = transform();
    const Vec2 o = offset(), h = size_ * 0.5f;
    // Counter-clockwise from the lower left, before the transform: fit() measures the width from
    // corner 0 to 1 and the height from 0 to 3.
    const Vec2 corners[4] = {
        {o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    for (std::size_t i = 0; i < 4; ++i)
        s.points[i] = toFrame(t.transformPoint(corners[i]), framePosition, frameRadians);
    return s;
}

BQ_COMPONENT(BoxCollider2D) {
    type.base("Collider2D").field("size", [](BoxCollider2D& c, const nlohmann::json& j, LoadContext& ctx) {
        Vec2 size;
        fromJson(j, size, ctx);
        // A box without area has no mass and no normal: Box2D cannot collide it.
        if (!(size.x > 0 && size.y > 0)) throw FieldError("a box needs a width and a height above 0, got " + j.dump());
        c.setSize(size);
    });
}

} // namespace bq
