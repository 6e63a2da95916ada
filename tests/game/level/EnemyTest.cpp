/*
 * Puts hazards on top of the ball and watches hearts, lives and the static HeartsManager flags
 * over time. Spikes burst the ball whatever their damage, while a saw takes hearts and keeps
 * offering hits during contact. Both are held back while the ball is burst, and a cooldown spaces
 * out the hits that count.
 */
#include <gtest/gtest.h>

#include "game/level/Enemy.hpp"
#include "tests/game/lives/LivesRig.hpp"

namespace bq {
namespace {

/// A hazard trigger around `at` with `Enemy`.
Enemy& makeHazard(test::TestEngine& t, Vec2 at, int damage, bool spikes) {
    SceneObject& o = t.make(spikes ? "spikes" : "saw");
    o.transform().setPosition({at.x, at.y, 0});
    auto& box = o.addComponent<BoxCollider2D>();
    // Reaches 1 unit to each side of `at`, so a ball at that point is inside from the first
    // physics step.
    box.setSize({2, 2});
    box.setIsTrigger(true);
    auto& e = o.addComponent<Enemy>();
    e.damage = damage;
    e.isSpikes = spikes;
    return e;
}

TEST(Enemy, SpikesWhoseDamageLeavesHeartsStillBurstTheBallAndBlockEveryHazardUntilTheRespawn) {
    test::LivesRig r({0, 0});
    makeHazard(r.t, {0, 0}, 1, true);
    Enemy& saw = makeHazard(r.t, {0, 0}, 1, false);
    r.t.frames(2);
    EXPECT_TRUE(HeartsManager::justDead);
    EXPECT_TRUE(HeartsManager::stopGame) << "the spike touch burst the ball";
    EXPECT_EQ(r.gm().lives, 2);
    EXPECT_EQ(r.gm().hearts, 5);
    // Lets the saw offer a hit again at once, so that it is the burst ball, and not the saw's own
    // wait, that keeps the hearts at 5.
    saw.AllowHit();
    r.t.seconds(1);
    EXPECT_EQ(r.gm().hearts, 5) << "no hazard hurts a burst ball";
    r.t.seconds(0.6f);
    EXPECT_FALSE(HeartsManager::justDead) << "the respawn gives the ball back its input";
}

TEST(Enemy, ASpikeTouchInTheGraceAfterARespawnLeavesALivingBallThatTakesInput) {
    test::LivesRig r({0, 0});
    r.gm().takeDamage(5, true);
    r.t.seconds(1.6f); // respawned where it started, inside the spikes' reach
    makeHazard(r.t, {0, 0}, 1, true);
    r.t.frames(3);
    EXPECT_EQ(r.gm().hearts, 5);
    // A refused touch must leave both flags down, since no respawn would follow to lower them
    // again.
    EXPECT_FALSE(HeartsManager::justDead);
    EXPECT_FALSE(HeartsManager::stopGame);
}

TEST(Enemy, ASawTouchedContinuouslyOffersAHitEvery0Point3SecondsThroughTheCooldown) {
    test::LivesRig r({0, 0});
    makeHazard(r.t, {0, 0}, 1, false);
    r.t.frames(2);
    EXPECT_EQ(r.gm().hearts, 4);
    r.t.seconds(1.0f); // offers at 0.3, 0.6, 0.9 refused; 1.2 s taken
    EXPECT_EQ(r.gm().hearts, 4);
    // Brings the contact past 1.3 s: the offer at 1.2 s is the first one the cooldown lets
    // through, and it takes one heart.
    r.t.seconds(0.3f);
    EXPECT_EQ(r.gm().hearts, 3);
}

TEST(Enemy, WithoutTheCamerasHeartsManagerAHitIsAnErrorNamingTheFieldAndNothingElse) {
    test::TestEngine t({"PhysicsSystem"});
    // This test has no LivesRig, so it lowers the static flag itself in case an earlier test left
    // it up.
    HeartsManager::justDead = false;
    test::LogCapture log;
    test::makeBall(t, {0, 0}, 0);
    makeHazard(t, {0, 0}, 1, true);
    t.frames(2);
    EXPECT_TRUE(log.contains("Enemy on \"spikes\": field \"camera\""));
    EXPECT_FALSE(HeartsManager::justDead);
}

} // namespace
} // namespace bq
