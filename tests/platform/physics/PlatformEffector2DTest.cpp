#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsScene.hpp"
#include "platform/physics/PlatformEffector2D.hpp"

namespace bq {
namespace {

/// A one-way platform 0.5 thick with its top at y = 0.25, a solid floor far below.
struct OneWayScene {
    test::PhysicsScene s;
    SceneObject& platform = s.box("platform", {0, 0}, {4, 0.5f});
    PlatformEffector2D& effector = platform.addComponent<PlatformEffector2D>();
    SceneObject& floor = s.box("floor", {0, -4}, {10, 1});

    OneWayScene() { platform.getComponent<BoxCollider2D>()->setUsedByEffector(true); }

    /// Runs frames and returns the highest y the ball reached.
    float run(SceneObject& ball, int frames) {
        float top = ball.transform().position().y;
        for (int i = 0; i < frames; ++i) {
            s.frames(1);
            top = std::max(top, ball.transform().position().y);
        }
        return top;
    }
};

} // namespace

TEST(PlatformEffector2D, HoldsFromAbove) {
    OneWayScene w;
    SceneObject& ball = w.s.ball("ball", {0, 2});
    w.run(ball, 90);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f) << "rests on the top";
}

TEST(PlatformEffector2D, LetsABodyUpThroughFromBelowThenHoldsIt) {
    OneWayScene w;
    SceneObject& ball = w.s.ball("ball", {0, -2});
    ball.getComponent<Rigidbody2D>()->setVelocity({0, 9}); // apex near y = 2.1
    const float top = w.run(ball, 150);
    EXPECT_GT(top, 1.5f);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f) << "comes down onto the top and stays";
}

TEST(PlatformEffector2D, NoPopWhenTurningBackHalfWayThrough) {
    OneWayScene w;
    // Rises until its centre is about at the platform's middle, then falls back.
    SceneObject& ball = w.s.ball("ball", {0, -1});
    ball.getComponent<Rigidbody2D>()->setVelocity({0, std::sqrt(2.0f * 9.81f * 1.0f)});
    const float top = w.run(ball, 150);
    EXPECT_LT(top, 0.2f) << "never pushed out through the top";
    EXPECT_NEAR(ball.transform().position().y, -3.25f, 0.02f) << "fell back to the floor";
}

TEST(PlatformEffector2D, FlippedOffsetDropsARestingBodyWithoutPoppingItBack) {
    OneWayScene w;
    SceneObject& ball = w.s.ball("ball", {0, 1});
    w.run(ball, 120); // resting, asleep by now
    ASSERT_NEAR(ball.transform().position().y, 0.5f, 0.02f);

    w.effector.setRotationalOffset(180);
    while (ball.transform().position().y > 0.1f)
        w.s.frames(1); // half-way through
    w.effector.setRotationalOffset(0);
    w.run(ball, 120);
    EXPECT_NEAR(ball.transform().position().y, -3.25f, 0.02f) << "kept passing, down to the floor";
}

} // namespace bq
