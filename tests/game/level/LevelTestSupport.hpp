#pragma once
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "support/TestEngine.hpp"

namespace bq::test {

/// A plain ball: tagged "ball", a dynamic body, a circle of radius 0.5 and its "ballchild" trigger.
inline SceneObject& makeBall(TestEngine& t, Vec2 at, float gravityScale = 1) {
    SceneObject& ball = t.make("ball");
    ball.setTag("ball");
    ball.transform().setPosition({at.x, at.y, 0});
    ball.addComponent<Rigidbody2D>().setGravityScale(gravityScale);
    ball.addComponent<CircleCollider2D>().setRadius(0.5f);
    SceneObject& contact = t.make("contact", &ball);
    contact.setTag("ballchild");
    auto& c = contact.addComponent<CircleCollider2D>();
    c.setRadius(0.55f);
    c.setIsTrigger(true);
    return ball;
}

/// What a collision callback on `self`'s object hears of `other`, touching at `point`.
inline Collision2D touch(Collider2D& other, Collider2D& self, Vec2 point) {
    return Collision2D(other, self, {0, -1}, 1, {ContactPoint2D{point, {0, 1}}, ContactPoint2D{}});
}
inline Collision2D parted(Collider2D& other, Collider2D& self) { return Collision2D(other, self, {}, 0, {}); }

} // namespace bq::test
