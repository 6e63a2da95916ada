/*
 * Tries to drag the view with the ball in flight, then at rest, and then launches again to see the
 * follow camera take over. The static flags Ball::restingUnaimed and FollowCamera::following carry
 * the state between the components, and the test reads them at each stage.
 */
#include <gtest/gtest.h>

#include "../ball/BallRig.hpp"
#include "game/camera/CameraDrag.hpp"
#include "game/camera/FollowCamera.hpp"

namespace bq {
namespace {

TEST(CameraDrag, DragsTheViewOnlyWhileTheBallRestsAndUntilTheNextLaunch) {
    test::BallRig r(test::BallRig::data("ball.json"));
    SceneObject& cam = *r.engine().engine().find("Main Camera");
    cam.addComponent<CameraDrag>();
    r.seconds(0.3f);
    const Vec3 home = cam.transform().position();
    const Vec2 at = r.ballAt();

    // In the air: nothing moves and the follow camera stays on.
    r.ballController().shootingPower = 300;
    // Pulling straight down shoots the ball straight up, which keeps it in the air for the drag
    // that comes next.
    r.drag(at + Vec2{0, -2}, 0.3f);
    r.seconds(0.5f);
    ASSERT_FALSE(Ball::restingUnaimed);
    r.play({{0.0f, "down", at + Vec2{3, 3}}, {0.1f, "move", at + Vec2{1, 3}}, {0.2f, "up", at + Vec2{1, 3}}});
    r.seconds(0.3f);
    EXPECT_EQ(cam.transform().position(), home);
    EXPECT_TRUE(FollowCamera::following);

    r.seconds(2); // landed and resting
    ASSERT_TRUE(Ball::restingUnaimed);
    // Three units right of and above the ball, so the touch is a drag of the view and not an aim.
    const Vec2 sky = r.ballAt() + Vec2{3, 3};
    r.play({{0.0f, "down", sky}, {0.1f, "move", sky + Vec2{-2, 0}}, {0.2f, "up", sky + Vec2{-2, 0}}});
    r.seconds(0.4f);
    EXPECT_GT(cam.transform().position().x, home.x + 0.5f) << "a drag to the left moves the view to the right";
    EXPECT_FALSE(FollowCamera::following);
    r.seconds(1);
    EXPECT_FALSE(FollowCamera::following) << "off until the next launch";

    r.drag(r.ballAt() + Vec2{-1, -1}, 0.4f);
    r.seconds(0.6f);
    EXPECT_TRUE(FollowCamera::following);
}

} // namespace
} // namespace bq
