/*
 * Drives Bird and Portal with the ball of a LivesRig. The ball starts outside the trigger, a frame
 * runs with the component in place, and then the ball is moved or flies in. Results are read from
 * the component, the object's transform and the static flags and counters of HeartsManager and
 * GatePoints.
 */
#include <gtest/gtest.h>

#include "game/level/Bird.hpp"
#include "game/level/Portal.hpp"
#include "tests/game/lives/LivesRig.hpp"

namespace bq {
namespace {

SceneObject& trigger(test::TestEngine& t, const char* name, Vec2 at, float radius) {
    SceneObject& o = t.make(name);
    o.transform().setPosition({at.x, at.y, 0});
    auto& c = o.addComponent<CircleCollider2D>();
    c.setRadius(radius);
    c.setIsTrigger(true);
    return o;
}

TEST(Bird, AFreedBirdCountsOnceFliesDiagonallyBurstsAtOneAndAHalfAndGoesAtItsTime) {
    // The ball waits at x 20, far outside the bird's 0.6 radius, so the touch comes only when the
    // test moves it.
    test::LivesRig r({20, 0});
    SceneObject& o = trigger(r.t, "bird", {0, 0}, 0.6f);
    SceneObject& flash = r.t.make("flash", &o);
    flash.setActive(false);
    auto& bird = o.addComponent<Bird>();
    bird.points = 4;
    bird.time = 2;
    bird.flash = Handle<SceneObject>(flash);
    r.t.frames(1);
    r.ball.transform().setPosition({0, 0, 0});
    r.t.frames(2);
    EXPECT_TRUE(bird.collected());
    EXPECT_EQ(GatePoints::pointsCollected, 4);
    EXPECT_EQ(r.t.engine().prefs().getInt("BirdsCollected"), 1) << "one bird, whatever its points";
    r.t.frames(5); // the ball still touches it
    EXPECT_EQ(GatePoints::pointsCollected, 4);
    // With the frames already run since the touch, this passes the burst at 1.5 s but stays short
    // of the bird's time of 2 s, so the flash is on and the bird still there.
    r.t.seconds(1.45f);
    EXPECT_TRUE(flash.activeSelf());
    EXPECT_TRUE(o.activeSelf());
    r.t.seconds(0.55f);
    EXPECT_FALSE(o.activeSelf());
    const Vec3 p = o.transform().position();
    // About 2 units on each axis after a flight of 2 s, so the bird moves at roughly 1 unit a
    // second both right and up.
    EXPECT_NEAR(p.x, 2, 0.1f);
    EXPECT_NEAR(p.y, 2, 0.1f);
}

TEST(Bird, ABallOutOfPlayFreesNoBird) {
    test::LivesRig r({20, 0});
    SceneObject& o = trigger(r.t, "bird", {0, 0}, 0.6f);
    auto& bird = o.addComponent<Bird>();
    r.t.frames(1);
    // Raised before the ball is moved in, so the touch itself happens while the ball is out of
    // play.
    HeartsManager::justDead = true;
    r.ball.transform().setPosition({0, 0, 0});
    r.t.frames(2);
    EXPECT_FALSE(bird.collected());
    EXPECT_EQ(GatePoints::pointsCollected, 0);
}

TEST(Portal, TheBallComesOutAtTheExitWithTheVelocityItEnteredWith) {
    test::LivesRig r({0, 3});
    auto& ballController = r.ball.addComponent<Ball>();
    ballController.rb = Handle<Rigidbody2D>(r.ball.getComponent<Rigidbody2D>());
    // The component is present with its body set but switched off, which leaves the ball's motion
    // to physics and the portal.
    ballController.setEnabled(false);
    SceneObject& exit = r.t.make("exit");
    exit.transform().setPosition({20, 10, 0});
    SceneObject& o = trigger(r.t, "portal", {0, 0}, 0.7f);
    auto& portal = o.addComponent<Portal>();
    portal.exit = Handle<SceneObject>(exit);
    r.t.frames(1);
    auto& rb = *r.ball.getComponent<Rigidbody2D>();
    // From y 3 to the portal's edge at 0.7 is 2.3 units, under 0.3 s at this speed, so the 30
    // frames below bring the ball in but do not finish the passage.
    rb.setVelocity({0, -8});
    r.t.frames(30);
    ASSERT_TRUE(portal.teleporting);
    EXPECT_TRUE(HeartsManager::justDead);
    EXPECT_TRUE(rb.isKinematic());
    r.t.seconds(1.45f);
    EXPECT_FALSE(portal.teleporting);
    EXPECT_FALSE(HeartsManager::justDead);
    EXPECT_NEAR(rb.velocity().y, -8, 0.2f);
    EXPECT_NEAR(rb.velocity().x, 0, 1e-3);
    // The ball leaves with no sideways speed, so its x stays near the exit's 20 while it falls.
    EXPECT_GT(r.ball.transform().position().x, 19);
}

TEST(Portal, WithoutAnExitItIsAnErrorNamingTheFieldAndTheBallPassesThrough) {
    test::LivesRig r({0, 3});
    test::LogCapture log;
    SceneObject& o = trigger(r.t, "portal", {0, 0}, 0.7f);
    auto& portal = o.addComponent<Portal>();
    r.t.frames(1);
    r.ball.transform().setPosition({0, 0, 0});
    r.t.frames(2);
    EXPECT_FALSE(portal.teleporting);
    EXPECT_FALSE(HeartsManager::justDead);
    EXPECT_TRUE(log.contains("Portal on \"portal\": field \"exit\""));
}

} // namespace
} // namespace bq
