/*
 * Checks how the camera components move, snap or zoom the view. The small rigs place a weightless
 * ball by hand and run frames so that the camera can react; the drag test instead plays touches on
 * a full ball scene. Krug::camm, TeleportCamera::red and the CamF members used here are static and
 * shared between tests, so the tests with a hand-placed ball first set the ones they depend on.
 */
#include <gtest/gtest.h>

#include "../ball/BallRig.hpp"
#include "game/ball/Krug.hpp"
#include "game/camera/AutoScale.hpp"
#include "game/camera/CamF.hpp"
#include "game/camera/CamMove.hpp"
#include "game/camera/CameraMovementClick.hpp"
#include "game/camera/Follow.hpp"
#include "game/camera/TeleportCamera.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Camera.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

/// A ball with no gravity moved by hand, and a camera; `Krug.camm` as a resting ball has it.
struct RigScene {
    test::TestEngine t{{"PhysicsSystem"}};
    SceneObject& ball = t.make("Ball");
    SceneObject& cam = t.make("Main Camera");
    RigScene() {
        Krug::camm = true;
        ball.setTag("ball");
        ball.addComponent<Rigidbody2D>().setGravityScale(0);
        ball.addComponent<CircleCollider2D>();
        cam.transform().setPosition({0, 0, -260.5f});
    }
};

TEST(CamMove, RestsWithTheBallAndTracksItInsideItsRectangle) {
    RigScene s;
    CamMove& rig = s.cam.addComponent<CamMove>();
    rig.minXAndY = {-5, -2};
    rig.maxXAndY = {5, 2};
    s.t.frames(1);
    s.ball.transform().setPosition({3, 1.5f, 0});
    s.t.seconds(1);
    EXPECT_EQ(s.cam.transform().position(), (Vec3{0, 0, -260.5f})) << "a resting ball leaves the camera still";

    Krug::camm = false; // an aim began
    s.t.seconds(1);
    // The margin is 1 on each axis: a ball at (3, 1.5) draws the camera to about (2, 0.5).
    EXPECT_NEAR(s.cam.transform().position().x, 2, 0.1f) << "it stops a margin short of the ball";
    EXPECT_NEAR(s.cam.transform().position().y, 0.5f, 0.1f);

    // Less the margin the camera would go to about (39, -29), so x is held at its upper limit and
    // y at its lower one.
    s.ball.transform().setPosition({40, -30, 0});
    s.t.seconds(2);
    EXPECT_EQ(s.cam.transform().position(), (Vec3{5, -2, -260.5f})) << "clamped to the rectangle, z kept";
    Krug::camm = true;
}

// TeleportCamera::red works as a latch: an entry moves the camera and raises it, and further
// entries are ignored until it is cleared. The test clears it by hand in place of a portal.
TEST(TeleportCamera, SnapsOncePerPortalTrip) {
    RigScene s;
    CamF::offsetStatic = {0, 0.4f, -260.5f};
    SceneObject& zone = s.t.make("CameraZone");
    zone.addComponent<BoxCollider2D>().setIsTrigger(true);
    TeleportCamera& tp = zone.addComponent<TeleportCamera>();
    tp._camera = s.cam;
    tp.Ball = s.ball;
    TeleportCamera::red = false;
    // The ball starts away from the zone, so the first enter() is a real entry.
    s.ball.transform().setPosition({20, 0, 0});
    s.t.frames(3);

    // Going in and out again makes each call a new entry. The frames between let the physics see
    // both positions.
    const auto enter = [&](float y) {
        s.ball.transform().setPosition({0, y, 0});
        s.t.frames(3);
        s.ball.transform().setPosition({20, 0, 0});
        s.t.frames(3);
    };
    enter(0.2f);
    // Ball height plus the y of CamF::offsetStatic: 0.2 + 0.4 = 0.6. The next entry, at -0.2,
    // would give 0.2, so finding 0.6 again shows that it was ignored.
    EXPECT_NEAR(s.cam.transform().position().y, 0.6f, 1e-3f);
    EXPECT_TRUE(TeleportCamera::red);
    enter(-0.2f);
    EXPECT_NEAR(s.cam.transform().position().y, 0.6f, 1e-3f) << "a second entry before a portal does nothing";
    TeleportCamera::red = false; // the ball went through a portal
    enter(-0.2f);
    EXPECT_NEAR(s.cam.transform().position().y, 0.2f, 1e-3f);
    TeleportCamera::red = false;
}

TEST(Follow, KeepsItsOffsetFromTheTarget) {
    RigScene s;
    Follow& f = s.cam.addComponent<Follow>();
    f.something = s.ball;
    f.offset = {1, 2, -10};
    s.ball.transform().setPosition({4, -1, 0});
    s.t.frames(1);
    // The offset is added on all three axes: (4, -1, 0) + (1, 2, -10) = (5, 1, -10).
    EXPECT_EQ(s.cam.transform().position(), (Vec3{5, 1, -10}));
}

// The expected factors are the height over 1535 (h), the width over 2048 (w) and the larger of
// them (m), each read from a different axis of its object's scale.
struct Screen {
    int width, height;
    float h, w, m, size;
};

class AutoScaleScreens : public testing::TestWithParam<Screen> {};

TEST_P(AutoScaleScreens, FitsTheZoomAndTheListedScales) {
    const Screen& sc = GetParam();
    EngineConfig config;
    config.width = sc.width;
    config.height = sc.height;
    test::TestEngine t({}, config);
    SceneObject& cam = t.make("Main Camera");
    Camera& camera = cam.addComponent<Camera>();
    SceneObject &both = t.make("Both"), &wide = t.make("Wide"), &tall = t.make("Tall");
    AutoScale& fit = cam.addComponent<AutoScale>();
    fit.cam = camera;
    fit.toScale = {both};
    fit.toScaleW = {wide};
    fit.toScaleH = {tall};
    t.frames(1);
    EXPECT_FLOAT_EQ(camera.orthographicSize, sc.size);
    EXPECT_FLOAT_EQ(both.transform().localScale().x, sc.m);
    EXPECT_FLOAT_EQ(wide.transform().localScale().y, sc.w);
    EXPECT_FLOAT_EQ(tall.transform().localScale().z, sc.h);
}

INSTANTIATE_TEST_SUITE_P(AutoScale, AutoScaleScreens,
                         testing::Values(Screen{2048, 1536, 1536.0f / 1535, 1, 1536.0f / 1535, 8.56f},
                                         Screen{2400, 1080, 1080.0f / 1535, 2400.0f / 2048, 2400.0f / 2048, 5.5f}));

TEST(CameraMovementClick, DragsTheViewOnlyWhileTheBallRestsAndUntilTheNextLaunch) {
    test::BallRig r(test::BallRig::data("krug.json"));
    SceneObject& cam = *r.engine().engine().find("Main Camera");
    cam.addComponent<CameraMovementClick>();
    r.seconds(0.3f);
    const Vec3 home = cam.transform().position();
    const Vec2 at = r.ballAt();

    // In the air: nothing moves and the follow camera stays on.
    r.krug().shootingPower = 300;
    r.drag(at + Vec2{0, -2}, 0.3f);
    r.seconds(0.5f);
    // Makes sure the ball is in flight before the drag below is played.
    ASSERT_FALSE(Krug::camm);
    r.play({{0.0f, "down", at + Vec2{3, 3}}, {0.1f, "move", at + Vec2{1, 3}}, {0.2f, "up", at + Vec2{1, 3}}});
    r.seconds(0.3f);
    EXPECT_EQ(cam.transform().position(), home);
    EXPECT_TRUE(CamF::prekidac);

    r.seconds(2); // landed and resting
    ASSERT_TRUE(Krug::camm);
    const Vec2 sky = r.ballAt() + Vec2{3, 3};
    r.play({{0.0f, "down", sky}, {0.1f, "move", sky + Vec2{-2, 0}}, {0.2f, "up", sky + Vec2{-2, 0}}});
    r.seconds(0.4f);
    EXPECT_GT(cam.transform().position().x, home.x + 0.5f) << "a drag to the left moves the view to the right";
    EXPECT_FALSE(CamF::prekidac);
    r.seconds(1);
    EXPECT_FALSE(CamF::prekidac) << "off until the next launch";

    r.drag(r.ballAt() + Vec2{-1, -1}, 0.4f);
    // The 0.4 s drag is over by the check and has launched the ball, which turns the follow camera
    // on again.
    r.seconds(0.6f);
    EXPECT_TRUE(CamF::prekidac);
}

} // namespace
} // namespace bq
