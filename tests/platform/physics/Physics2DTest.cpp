/*
 * Checks 2D queries and layer rules against a small physics scene. A test places balls and boxes,
 * runs some frames, and then asks Physics2D or a collider what lies at a point, under a shape or
 * along a ray. Positions are chosen so that the expected answer can be worked out by hand from
 * centres and sizes. The layer collision matrix is shared beyond a single scene, so the test that
 * changes it sets it back.
 */
#include <gtest/gtest.h>

#include <array>

#include "PhysicsScene.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Physics2D.hpp"

namespace bq {

TEST(Physics2D, PointQueryReportsTheColliderOfAChildAsItsOwnObject) {
    test::PhysicsScene s;
    SceneObject& ball = s.ball("ball", {0, 0}, 0.25f);
    // Without gravity the ball stays at the origin, where the query points below expect it.
    ball.getComponent<Rigidbody2D>()->setGravityScale(0);
    SceneObject& area = s.engine().make("area", &ball); // joins the ball's body
    area.transform().setLocalPosition({0, 0, -1});      // nearer the viewer than the ball
    auto& catchArea = area.addComponent<CircleCollider2D>();
    // With radii of 1 and 0.25, the point at 0.6 is inside the area alone, and the one at 0.1 is
    // inside both.
    catchArea.setRadius(1);
    catchArea.setIsTrigger(true);
    s.frames(2);

    ASSERT_EQ(catchArea.attachedRigidbody(), ball.getComponent<Rigidbody2D>());
    Collider2D* hit = Physics2D::overlapPoint({0.6f, 0});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(&hit->gameObject(), &area);
    EXPECT_EQ(&Physics2D::overlapPoint({0.1f, 0})->gameObject(), &area) << "inside both: the nearer wins";
    EXPECT_EQ(s.engine().engine().pick({0.6f, 0}), &area);
    EXPECT_EQ(Physics2D::overlapPoint({3, 0}), nullptr);
    EXPECT_EQ(Physics2D::overlapPoint({0.6f, 0}, 1u << 3), nullptr) << "outside the layer mask";
}

TEST(Physics2D, OverlapFillsTheCallersBufferUpToItsSize) {
    test::PhysicsScene s;
    // The centres run from 10.0 to 10.8, so the unit boxes overlap one another and share the
    // stretch from 10.3 to 10.5.
    for (int i = 0; i < 5; ++i)
        s.box("solid" + std::to_string(i), {10.0f + 0.2f * i, 0}, {1, 1});
    s.box("zone", {10, 0}, {3, 3}, true);
    SceneObject& probe = s.engine().make("probe");
    auto& probeCollider = probe.addComponent<CircleCollider2D>();
    probeCollider.setRadius(0.5f);
    probeCollider.setIsTrigger(true);
    s.frames(1);

    std::array<Collider2D*, 8> big{};
    EXPECT_EQ(probeCollider.overlapCollider(big), 0);
    // A radius of 0.5 covers 9.9 to 10.9 here, which touches all five boxes. No frame is run
    // before the next query.
    probe.transform().setPosition({10.4f, 0, 0}); // moved this frame: the query uses where it stands now
    EXPECT_EQ(probeCollider.overlapCollider(big), 5) << "triggers are left out";
    std::array<Collider2D*, 3> small{};
    // Five boxes match but three fit: the result is the number written, not the number found.
    EXPECT_EQ(probeCollider.overlapCollider(small), 3);
    for (Collider2D* c : small)
        EXPECT_EQ(c->gameObject().name().rfind("solid", 0), 0u);
    ContactFilter2D withTriggers;
    withTriggers.useTriggers = true;
    // The five boxes and the zone, which counts once triggers are let in.
    EXPECT_EQ(probeCollider.overlapCollider(withTriggers, big), 6);
}

TEST(Physics2D, RaycastFindsTheNearestCollider) {
    test::PhysicsScene s;
    s.box("near", {3, 0}, {1, 1});
    s.box("far", {6, 0}, {1, 1});
    s.frames(1);
    const auto hit = Physics2D::raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "near");
    // The box is 1 wide and centred on 3, so the ray meets its face at 2.5.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {-1, 0}, 10));
}

TEST(Physics2D, ALayerChangedAtRunTimeFollowsTheCollisionMatrix) {
    test::PhysicsScene s;
    s.box("ground", {0, 0}, {10, 1}).setLayer(3);
    SceneObject& ball = s.ball("ball", {0, 2});
    Physics2D::ignoreLayerCollision(3, 5);
    s.frames(120);
    // The ground's top is at 0.5, so a ball resting on it has its centre 0.25 higher.
    ASSERT_NEAR(ball.transform().position().y, 0.75f, 0.02f) << "layers 0 and 3 collide";
    // The ball has to be asleep first, or the fall below would not show that the layer change woke
    // it.
    ASSERT_TRUE(ball.getComponent<Rigidbody2D>()->isSleeping());
    ball.setLayer(5); // the change must wake it
    s.frames(60);
    Physics2D::ignoreLayerCollision(3, 5, false); // the matrix lives for the whole run
    EXPECT_LT(ball.transform().position().y, -1.0f) << "dropped through once on layer 5";
}

} // namespace bq
