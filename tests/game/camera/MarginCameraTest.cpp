/*
 * Moves a ball by hand and checks when MarginCamera follows it and how far, with
 * Ball::restingUnaimed as the switch.
 */
#include <gtest/gtest.h>

#include "RigScene.hpp"
#include "game/camera/MarginCamera.hpp"

namespace bq {
namespace {

using test::RigScene;

TEST(MarginCamera, RestsWithTheBallAndTracksItInsideItsRectangle) {
    RigScene s;
    MarginCamera& rig = s.cam.addComponent<MarginCamera>();
    rig.minXAndY = {-5, -2};
    rig.maxXAndY = {5, 2};
    s.t.frames(1);
    s.ball.transform().setPosition({3, 1.5f, 0});
    s.t.seconds(1);
    EXPECT_EQ(s.cam.transform().position(), (Vec3{0, 0, -260.5f})) << "a resting ball leaves the camera still";

    Ball::restingUnaimed = false; // an aim began
    s.t.seconds(1);
    // The ball is at (3, 1.5) and the camera comes to about (2, 0.5), a margin of 1 on each axis.
    EXPECT_NEAR(s.cam.transform().position().x, 2, 0.1f) << "it stops a margin short of the ball";
    EXPECT_NEAR(s.cam.transform().position().y, 0.5f, 0.1f);

    s.ball.transform().setPosition({40, -30, 0});
    s.t.seconds(2);
    EXPECT_EQ(s.cam.transform().position(), (Vec3{5, -2, -260.5f})) << "clamped to the rectangle, z kept";
    // The flag is static and would otherwise carry over into later tests.
    Ball::restingUnaimed = true;
}

} // namespace
} // namespace bq
