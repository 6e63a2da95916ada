/*
 * Checks when the top of a platform is solid and when a landing on it is counted. A plain top
 * compares the ball's height with a threshold above itself, while a cloud's top follows the
 * cloud's burst timer. Most tests place objects through makeTop or makeCloud, run frames and then
 * read whether the box is enabled. The landing test instead calls the collision handlers directly
 * and reads the count from the preferences. Tops and clouds are fully wired before their first
 * frame.
 */
#include <gtest/gtest.h>

#include "game/common/PrefsKeys.hpp"
#include "game/level/CloudPlatform.hpp"
#include "game/level/TopCollisionDetect.hpp"
#include "platform/anim/SkeletonAnimation.hpp"
#include "tests/game/level/LevelTestSupport.hpp"

namespace bq {
namespace {

// Refers to objects living in the test's engine, so it must not be used after that engine is gone.
struct Top {
    SceneObject& object;
    BoxCollider2D& box;
    TopCollisionDetect& detect;
};

// The threshold is measured from y, and floating decides whether it follows the object when that
// moves.
Top makeTop(test::TestEngine& t, float y, bool floating = false) {
    SceneObject& o = t.make("top");
    o.transform().setPosition({0, y, 0});
    auto& box = o.addComponent<BoxCollider2D>();
    auto& d = o.addComponent<TopCollisionDetect>();
    d.isFloatingPlatform = floating;
    return {o, box, d};
}

TEST(TopCollisionDetect, HoldsOnlyFromTheThresholdUp) {
    struct Case {
        float ballAbove;
        bool solid;
    };
    // The first two cases enclose the threshold: with the top at 2, a ball at 3.35 is held and one
    // at 3.34 is not. The others lie far to either side.
    for (const Case c : {Case{1.35f, true}, Case{1.34f, false}, Case{3.0f, true}, Case{-1.0f, false}}) {
        test::TestEngine t;
        SceneObject& ball = test::makeBall(t, {0, 2 + c.ballAbove});
        Top top = makeTop(t, 2);
        t.frames(1);
        EXPECT_EQ(top.box.enabled(), c.solid) << "ball " << c.ballAbove << " above";
        (void)ball;
    }
}

TEST(TopCollisionDetect, OnlyAFloatingPlatformMovesItsThreshold) {
    for (const bool floating : {false, true}) {
        test::TestEngine t;
        SceneObject& ball = test::makeBall(t, {0, 1.5f});
        Top top = makeTop(t, 0, floating);
        t.frames(1);
        ASSERT_TRUE(top.box.enabled());
        // A plain top keeps the threshold of its starting height, about 1.35, so the ball at 1.5
        // still passes. A floating one now needs about 2.35, so the same ball is too low and the
        // box is switched off.
        top.object.transform().setPosition({0, 1, 0}); // the ball is now 0.5 above it
        t.frames(1);
        EXPECT_EQ(top.box.enabled(), !floating) << "floating " << floating;
        (void)ball;
    }
}

TEST(TopCollisionDetect, AMissingBallIsLoggedAndTheTopLeftAlone) {
    test::TestEngine t;
    test::LogCapture log;
    Top top = makeTop(t, 0);
    t.frames(3);
    EXPECT_TRUE(log.contains("TopCollisionDetect on \"top\": field \"ball\""));
    // With no ball there is no height to judge, so the box keeps the enabled state it began with.
    EXPECT_TRUE(top.box.enabled());
}

// Each missing reference is said once, and one said does not silence another.
TEST(TopCollisionDetect, EachMissingReferenceIsLoggedOnce) {
    test::TestEngine t;
    test::LogCapture log;
    SceneObject& o = t.make("bare");
    auto& d = o.addComponent<TopCollisionDetect>(); // no ball in the scene, no box on the object
    // Three frames in each stage, so that an error repeated every frame would push its count above
    // one.
    t.frames(3);
    test::makeBall(t, {0, 5});
    // The ball is now supplied, so its error must stay at one while the box is still missing.
    d.ball = Handle<SceneObject>(t.engine().findWithTag("ball"));
    t.frames(3);
    d.useForCloud = true; // and no cloud
    t.frames(3);
    int ball = 0, box = 0, cloud = 0;
    for (const auto& [level, line] : log.lines()) {
        ball += line.find("field \"ball\"") != std::string::npos;
        box += line.find("needs a BoxCollider2D") != std::string::npos;
        cloud += line.find("field \"cloud\"") != std::string::npos;
    }
    EXPECT_EQ(ball, 1);
    EXPECT_EQ(box, 1);
    EXPECT_EQ(cloud, 1);
}

struct Cloud {
    CloudPlatform& cloud;
    BoxCollider2D& box;
    TopCollisionDetect& detect;
};

// Builds the cloud with its top as a child. explodeTime is how long the cloud stays whole and
// reappearTime how long it stays burst before it forms again.
Cloud makeCloud(test::TestEngine& t, float explodeTime, float reappearTime) {
    SceneObject& root = t.make("cloud");
    auto& skel = root.addComponent<SkeletonAnimation>();
    skel.setSkeletonDataAsset("skeletons/cloud.json");
    auto& cloud = root.addComponent<CloudPlatform>();
    cloud.explodeTime = explodeTime;
    cloud.reappearTime = reappearTime;
    cloud.skeletonAnimation = Handle<SkeletonAnimation>(skel);
    cloud.idle = "idle";
    cloud.explode = "explode";
    cloud.reverse = "reverse";
    SceneObject& top = t.make("top", &root);
    auto& box = top.addComponent<BoxCollider2D>();
    auto& d = top.addComponent<TopCollisionDetect>();
    // These two fields tie the top to the cloud's state. The timer test below has no ball at all,
    // yet its box goes on and off with the bursts.
    d.useForCloud = true;
    d.cloud = Handle<CloudPlatform>(cloud);
    return {cloud, box, d};
}

// Whole for 2 s, burst (solid for 0.5 s more) for 3 s, whole again, burst again at 7 s.
TEST(CloudPlatform, BurstsAndReformsOnItsTimer) {
    test::TestEngine t({"AnimSystem"});
    Cloud c = makeCloud(t, 2, 3);
    struct Sample {
        float at;
        bool exploded, solid;
    };
    float now = 0;
    // The samples sit close to each change: 2.45 and 2.6 lie on either side of 2.5 s, when a burst
    // cloud stops holding. 4.9 and 5.1 enclose the re-forming, and the samples from 6.9 on repeat
    // the cycle.
    for (const Sample s : {Sample{1.9f, false, true}, Sample{2.1f, true, true}, Sample{2.45f, true, true},
                           Sample{2.6f, true, false}, Sample{4.9f, true, false}, Sample{5.1f, false, true},
                           Sample{6.9f, false, true}, Sample{7.1f, true, true}, Sample{7.7f, true, false}}) {
        // The sample times count from the start, so only the difference from the previous one is
        // run.
        t.seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(c.cloud.GetExplore(), s.exploded) << "at " << s.at;
        EXPECT_EQ(c.box.enabled(), s.solid) << "at " << s.at;
    }
}

// Without its picture a cloud still keeps its timer (the top follows it) and says so once.
TEST(CloudPlatform, WithoutItsSkeletonKeepsItsTimerAndLogsOnce) {
    test::TestEngine t({"AnimSystem"});
    test::LogCapture log;
    Cloud c = makeCloud(t, 1, 1);
    // Cleared before any frame has run, so the cloud never gets to use its picture.
    c.cloud.skeletonAnimation = {};
    int changes = 0;
    bool was = c.cloud.GetExplore();
    for (int i = 0; i < 150; ++i) { // 2.5 s: burst at 1 s, whole at 2 s
        t.frames(1);
        // Counts changes of state and not the state itself. The next burst would come at 3 s,
        // after the loop has ended, so exactly two are expected.
        changes += c.cloud.GetExplore() != was;
        was = c.cloud.GetExplore();
    }
    EXPECT_EQ(changes, 2);
    int said = 0;
    for (const auto& [level, line] : log.lines())
        said += line.find("\"skeletonAnimation\"") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST(CloudPlatform, PlaysTheBurstOnTrackOneAndClearsIt) {
    test::TestEngine t({"AnimSystem"});
    Cloud c = makeCloud(t, 1, 1);
    AnimationState& state = c.cloud.skeletonAnimation->state();
    // Just after the burst at 1 s: the explosion is on track 1, and the idle loop has been taken
    // off track 2.
    t.seconds(1.05f);
    ASSERT_NE(state.getCurrent(1), nullptr);
    EXPECT_EQ(state.getCurrent(1)->animationName(), "explode");
    EXPECT_EQ(state.getCurrent(2), nullptr);
    // Now at 1.65 s, past the end of the burst animation at about 1.5 s but before the cloud
    // re-forms at 2 s, so track 1 must be empty.
    t.seconds(0.6f); // the burst is 0.5 s long
    EXPECT_EQ(state.getCurrent(1), nullptr);
    t.seconds(0.5f); // re-formed: the loop is back on track 2
    ASSERT_NE(state.getCurrent(2), nullptr);
    EXPECT_EQ(state.getCurrent(2)->animationName(), "idle");
}

TEST(TopCollisionDetect, CountsACloudLandingOnlyAfterTwoTenthsOfASecondAway) {
    test::TestEngine t;
    SceneObject& ball = test::makeBall(t, {0, 5});
    auto& ballCollider = *ball.getComponent<CircleCollider2D>();
    // 100 s until the burst keeps the cloud whole for the whole test, so that only the landings
    // matter.
    Cloud c = makeCloud(t, 100, 1);
    t.frames(1);
    auto landings = [&] { return t.engine().prefs().getInt(PrefsKeys::CloudLandOn, 0); };
    // Contacts are made by hand and passed straight to the handlers, which lets the test set the
    // time between leaving and landing exactly.
    auto land = [&] { c.detect.onCollisionEnter2D(test::touch(ballCollider, c.box, {0, 0})); };
    auto leave = [&] { c.detect.onCollisionExit2D(test::parted(ballCollider, c.box)); };

    // The first landing counts though no leaving came before it.
    land();
    EXPECT_EQ(landings(), 1);
    leave();
    t.seconds(0.1f);
    land(); // a bounce
    EXPECT_EQ(landings(), 1);
    leave();
    t.seconds(0.15f); // 0.25 s since the first leaving, but only 0.15 s since the last
    land();
    EXPECT_EQ(landings(), 1);
    leave();
    // This time 0.25 s pass since the latest leaving. Every leaving restarts the wait, so this is
    // the first return that counts.
    t.seconds(0.25f);
    land();
    EXPECT_EQ(landings(), 2);

    // A plain solid top never counts.
    Top plain = makeTop(t, 0);
    t.frames(1);
    plain.detect.onCollisionEnter2D(test::touch(ballCollider, plain.box, {0, 0}));
    EXPECT_EQ(landings(), 2);
}

} // namespace
} // namespace bq
