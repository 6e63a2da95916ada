/*
 * Drives a checkpoint by placing the rig's ball on its trigger and then reading what changed: the
 * respawn object, the two looks, the saved count and the ball's catch area. Each test starts the
 * ball at x = 20, clear of the flags, so no pass happens until the test moves it there. The checks
 * come after a few frames have run, because moving the transform alone passes nothing.
 */
#include <gtest/gtest.h>

#include "game/lives/CheckPoint.hpp"
#include "platform/core/Registry.hpp"
#include "tests/game/lives/LivesRig.hpp"

namespace bq {
namespace {

struct Flag {
    SceneObject& object;
    CheckPoint& point;
    SceneObject& waiting;
    SceneObject& passed;
};

Flag makeCheckpoint(test::TestEngine& t, Vec2 at) {
    SceneObject& o = t.make("checkpoint");
    o.transform().setPosition({at.x, at.y, 0});
    auto& box = o.addComponent<BoxCollider2D>();
    box.setSize({1, 3});
    box.setIsTrigger(true);
    SceneObject& b = t.make("b", &o);
    SceneObject& r = t.make("r", &o);
    // Hidden from the start, so finding it active later proves that the pass switched the looks.
    r.setActive(false);
    auto& c = o.addComponent<CheckPoint>();
    c.unpassedLook = Handle<SceneObject>(b);
    c.passedLook = Handle<SceneObject>(r);
    return {o, c, b, r};
}

/// The rig's ball with a catch area and a `Ball` that knows it.
SceneObject& giveArea(test::LivesRig& r) {
    SceneObject& area = r.t.make("CatchArea", &r.ball);
    auto& k = r.ball.addComponent<Ball>();
    k.area = Handle<SceneObject>(area);
    k.setEnabled(false); // only its catch area matters here
    return area;
}

TEST(CheckPoint, APassMovesTheRespawnCountsOnceAndHoldsAimingForASecond) {
    test::LivesRig r({20, 0});
    SceneObject& area = giveArea(r);
    Flag f = makeCheckpoint(r.t, {0, 0});
    r.t.frames(1);
    r.ball.transform().setPosition({0, 0, 0});
    r.t.frames(3);
    EXPECT_EQ(HeartsManager::respawn.get(), &f.object);
    EXPECT_FALSE(f.waiting.activeSelf());
    EXPECT_TRUE(f.passed.activeSelf());
    EXPECT_FALSE(area.activeSelf());
    EXPECT_EQ(r.t.engine().prefs().getInt("CheckpointCount"), 1);
    r.t.seconds(1.05f);
    EXPECT_TRUE(area.activeSelf()) << "no advert service here: aiming comes back after the second";
    // Leaving and coming back makes a second touch: the count must stay at 1 and aiming must not
    // be held again.
    r.ball.transform().setPosition({20, 0, 0});
    r.t.frames(3);
    r.ball.transform().setPosition({0, 0, 0});
    r.t.frames(3);
    EXPECT_EQ(r.t.engine().prefs().getInt("CheckpointCount"), 1) << "a passed checkpoint changes nothing";
    EXPECT_TRUE(area.activeSelf());
}

TEST(CheckPoint, AStartingCheckpointOnlyMovesTheRespawnAndSwitchesItsLook) {
    test::LivesRig r({20, 0});
    SceneObject& area = giveArea(r);
    Flag f = makeCheckpoint(r.t, {0, 0});
    LoadContext ctx;
    // Set before the first frame runs, so the component already has it when play begins.
    f.point.type()->field("startPoint")->set(f.point, true, ctx);
    r.t.frames(1);
    r.ball.transform().setPosition({0, 0, 0});
    r.t.frames(3);
    EXPECT_EQ(HeartsManager::respawn.get(), &f.object);
    EXPECT_TRUE(f.passed.activeSelf());
    EXPECT_TRUE(area.activeSelf());
    EXPECT_EQ(r.t.engine().prefs().getInt("CheckpointCount"), 0);
}

TEST(CheckPoint, TwoPassedWithinASecondGiveAimingBackWithTheFirstThatEnds) {
    test::LivesRig r({20, 0});
    SceneObject& area = giveArea(r);
    makeCheckpoint(r.t, {0, 0});
    Flag second = makeCheckpoint(r.t, {5, 0});
    r.t.frames(1);
    r.ball.transform().setPosition({0, 0, 0});
    r.t.frames(3);
    r.t.seconds(0.5f);
    r.ball.transform().setPosition({5, 0, 0});
    r.t.frames(3);
    EXPECT_FALSE(area.activeSelf());
    // Just over a second (0.5 + 0.55 and a few frames) has now gone since the first pass, but only
    // about 0.55 s since the second, so it is the first hold's end that gives aiming back.
    r.t.seconds(0.55f);
    EXPECT_TRUE(area.activeSelf());
    EXPECT_EQ(HeartsManager::respawn.get(), &second.object);
    EXPECT_EQ(r.t.engine().prefs().getInt("CheckpointCount"), 2);
}

TEST(CheckPoint, ARespawnComes0Point9BelowTheLastCheckpoint) {
    test::LivesRig r({20, 0});
    giveArea(r);
    makeCheckpoint(r.t, {0, 2});
    r.t.frames(1);
    r.ball.transform().setPosition({0, 2, 0});
    r.t.frames(3);
    // Off the flag before the burst, so ending at x = 0 can only come from the respawn; the height
    // is 2 - 0.9 = 1.1.
    r.ball.transform().setPosition({20, 0, 0});
    r.t.frames(1);
    r.gm().takeDamage(5, true);
    r.t.seconds(1.6f);
    EXPECT_NEAR(r.ball.transform().position().x, 0, 1e-4);
    EXPECT_NEAR(r.ball.transform().position().y, 1.1f, 1e-4);
}

} // namespace
} // namespace bq
