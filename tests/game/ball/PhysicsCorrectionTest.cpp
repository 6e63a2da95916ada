/*
 * Lets a rotated, weightless body run for half a second and compares its velocity with the sum of
 * the pushes, which shows that the force follows the object's own up direction.
 */
#include <gtest/gtest.h>

#include "game/ball/PhysicsCorrection.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

TEST(PhysicsCorrection, PushesAlongItsOwnUpEveryStep) {
    test::TestEngine t({"PhysicsSystem"});
    SceneObject& o = t.make("Lifted");
    o.transform().setRotation(90); // up is -x
    Rigidbody2D& body = o.addComponent<Rigidbody2D>();
    body.setGravityScale(0);
    body.setMass(2);
    o.addComponent<CircleCollider2D>();
    o.addComponent<PhysicsCorrection>();
    t.seconds(0.5f); // 25 steps
    // Each step adds force × step time / mass, with a mass of 2.
    EXPECT_NEAR(body.velocity().x, -25 * PhysicsCorrection::kForce * Time::kFixedDeltaTime / 2, 0.05f);
    EXPECT_NEAR(body.velocity().y, 0, 1e-3f);
}

} // namespace
} // namespace bq
