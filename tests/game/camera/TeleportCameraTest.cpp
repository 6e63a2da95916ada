/*
 * Carries a ball in and out of a trigger zone and checks that the camera snaps to it once, then
 * not again until the static TeleportCamera::used is cleared.
 */
#include <gtest/gtest.h>

#include "RigScene.hpp"
#include "game/camera/FollowCamera.hpp"
#include "game/camera/TeleportCamera.hpp"
#include "platform/physics/BoxCollider2D.hpp"

namespace bq {
namespace {

using test::RigScene;

TEST(TeleportCamera, SnapsOncePerPortalTrip) {
    RigScene s;
    FollowCamera::offsetStatic = {0, 0.4f, -260.5f};
    SceneObject& zone = s.t.make("CameraZone");
    zone.addComponent<BoxCollider2D>().setIsTrigger(true);
    TeleportCamera& tp = zone.addComponent<TeleportCamera>();
    tp._camera = s.cam;
    tp.ballObject = s.ball;
    TeleportCamera::used = false;
    // Starts outside the zone, so the first move in counts as an entry.
    s.ball.transform().setPosition({20, 0, 0});
    s.t.frames(3);

    // Leaves the zone again after each visit, so the next call is a fresh entry and not a
    // continued stay.
    const auto enter = [&](float y) {
        s.ball.transform().setPosition({0, y, 0});
        s.t.frames(3);
        s.ball.transform().setPosition({20, 0, 0});
        s.t.frames(3);
    };
    enter(0.2f);
    // The ball's height plus the static offset: 0.2 + 0.4 = 0.6. The last entry gives -0.2 + 0.4 =
    // 0.2.
    EXPECT_NEAR(s.cam.transform().position().y, 0.6f, 1e-3f);
    EXPECT_TRUE(TeleportCamera::used);
    enter(-0.2f);
    EXPECT_NEAR(s.cam.transform().position().y, 0.6f, 1e-3f) << "a second entry before a portal does nothing";
    TeleportCamera::used = false; // the ball went through a portal
    enter(-0.2f);
    EXPECT_NEAR(s.cam.transform().position().y, 0.2f, 1e-3f);
    TeleportCamera::used = false;
}

} // namespace
} // namespace bq
