/*
 * Plays scripted touches on a ball that carries a PullBall, and checks the aim, the launch and the
 * landing that follow. Each test builds a PullBallRig of its own, starts a gesture and then runs a
 * chosen stretch of time, which decides whether the finger is still down when the component, its
 * line and the body are read.
 */
#include <gtest/gtest.h>

#include "BallRig.hpp"
#include "game/ball/PullBall.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/LineRenderer.hpp"

namespace bq {
namespace {

using test::BallRig;

struct PullBallRig : BallRig {
    PullBallRig() : BallRig(data("pull_ball.json")) { seconds(0.3f); } // settled on the ground
    PullBall& pullBall() { return *ball().getComponent<PullBall>(); }
    /// Runs until the first physics step after the release has moved the ball.
    Vec2 velocityAfterLaunch() {
        // Gives up after 60 frames and returns the velocity as it is, so a launch that never comes
        // fails the caller's expectation instead of hanging the test.
        for (int i = 0; i < 60; ++i) {
            // Read before the frame runs, so the frame that handles the release still counts as
            // held and is not taken for the launch.
            const bool held = Input::getMouseButton();
            frames(1);
            if (!held && body().velocity().length() > 0.05f) return body().velocity();
        }
        return body().velocity();
    }
};

TEST(PullBall, ASixUnitDragLaunchesWithSixtyAwayFromTheFingerInsideACircleOfSix) {
    PullBallRig r;
    ASSERT_TRUE(r.pullBall().onGround);
    const Vec2 at = r.ballAt();
    r.drag(at + Vec2{6, 0}, 0.5f);
    r.seconds(0.4f);
    EXPECT_TRUE(r.pullBall().armed());
    EXPECT_NEAR(r.pullBall().aimRadius(), 6, 0.01f);
    const LineRenderer& line = *r.ball().getComponent<LineRenderer>();
    ASSERT_EQ(line.positionCount(), 40);
    // Point 10 of the 40 is a quarter turn on from point 0, so the circle's radius shows up in x
    // at one and in y at the other.
    EXPECT_NEAR(line.getPosition(0).x, 6, 0.01f);
    EXPECT_NEAR(line.getPosition(10).y, 6, 0.01f);
    EXPECT_NEAR(r.pullBall().Arrow->transform().localScale().y, 6.0f / 5, 1e-3f);
    EXPECT_NEAR(r.pullBall().Arrow->transform().localScale().x, 6.0f / 25, 1e-3f);

    const Vec2 v = r.velocityAfterLaunch();
    // Force 60 on a mass of 1 for one step, less what the ground's friction (0.6) takes in it.
    EXPECT_NEAR(v.x, (-60 + 0.6f * 9.81f) * Time::kFixedDeltaTime, 0.02f);
    EXPECT_NEAR(line.getPosition(0).x, 0, 1e-4f) << "the circle shrinks to the centre at the release";
}

TEST(PullBall, ATouchDraggedOntoTheBallStartsAnAim) {
    PullBallRig r;
    const Vec2 at = r.ballAt();
    r.play({{0.05f, "down", at + Vec2{2, 2}},
            {0.2f, "move", at},
            {0.35f, "move", at + Vec2{3, 0}},
            {0.6f, "up", at + Vec2{3, 0}}});
    // At 0.15 s the finger is down but has not reached the ball; by 0.45 s it has crossed it and
    // is held 3 units to the right.
    r.seconds(0.15f);
    EXPECT_FALSE(r.pullBall().armed()) << "off the ball";
    r.seconds(0.3f);
    EXPECT_TRUE(r.pullBall().armed());
    EXPECT_LT(r.velocityAfterLaunch().x, -0.1f);
}

TEST(PullBall, AWeakLandingHoldsTheBallUntilTheNextAim) {
    PullBallRig r;
    r.pullBall().shootingPower = 250; // 3 units of drag: 750, a hop up and to the right
    const Vec2 at = r.ballAt();
    r.drag(at + Vec2{-2.1f, -2.1f}, 0.4f);
    r.seconds(0.6f);
    ASSERT_GT(r.ballAt().y, at.y + 0.5f) << "in the air";
    r.seconds(2.5f);
    ASSERT_TRUE(r.pullBall().onGround);
    EXPECT_TRUE(r.body().isKinematic());
    EXPECT_EQ(r.body().velocity(), (Vec2{0, 0}));
    const Vec2 landed = r.ballAt();
    r.seconds(1);
    EXPECT_EQ(r.ballAt(), landed);

    r.drag(landed + Vec2{1, 0}, 0.3f);
    // Still inside the 0.3 s drag, so it is the aim and not a launch that ends the hold.
    r.seconds(0.2f);
    EXPECT_FALSE(r.body().isKinematic()) << "the next aim frees it";
}

} // namespace
} // namespace bq
