/*
 * Checks how damage becomes lost hearts, then lost lives, then a respawn, an offered continue or a
 * lost level. Apart from the background's grey, the tests hit through `takeDamage`, let engine
 * time pass where the outcome needs it, and read counters, panels, icons, log lines or saved
 * counts. The waits matter: cooldown, burst, respawn and grace run on that time, so changing one
 * can move a hit into another phase.
 */
#include <gtest/gtest.h>

#include "tests/game/lives/LivesRig.hpp"

namespace bq {
namespace {

TEST(HeartsManager, AHitInsideTheSecondIsRefusedButAHardLandingIsNot) {
    test::LivesRig r;
    r.gm().takeDamage(1);
    EXPECT_EQ(r.gm().hearts, 4);
    r.t.seconds(0.5f);
    r.gm().takeDamage(1);
    EXPECT_EQ(r.gm().hearts, 4);
    // Gets the next hit past the cooldown and is used up by it, so it reads false afterwards.
    r.gm().fall = true; // what the ball sets for a hard landing
    r.gm().takeDamage(5);
    EXPECT_TRUE(HeartsManager::justDead);
    EXPECT_EQ(r.gm().lives, 2);
    EXPECT_FALSE(r.gm().fall);
    r.t.seconds(1.1f);
    // The hearts are already refilled for the next life, so a hit let through here would leave 4.
    r.gm().takeDamage(1);
    EXPECT_EQ(r.gm().hearts, 5) << "no damage while the ball is burst";
}

TEST(HeartsManager, AHitOfTwoWithThreeHeartsBlinksTheLastOffersAHeartAndFadesOneIcon) {
    test::LivesRig r;
    r.gm().hearts = 3;
    // The count was written directly, so the icons are brought to three before the hit.
    r.gm().update_UI();
    r.gm().takeDamage(2);
    EXPECT_EQ(r.gm().hearts, 1);
    EXPECT_TRUE(r.gm().extraHeartOffered());
    EXPECT_TRUE(r.heartShown(0));
    EXPECT_TRUE(r.heartShown(1)) << "the heart just lost fades out";
    EXPECT_FALSE(r.heartShown(2)) << "a second heart lost in the same hit vanishes at once";
    r.t.seconds(0.25f);
    EXPECT_LT(r.heartAlpha(1), 0.9f);
    EXPECT_GT(r.heartAlpha(1), 0.1f);
    // At 0.6 s the fade is over: the icon is hidden and its alpha is back at 1, ready to show
    // solid again.
    r.t.seconds(0.35f);
    EXPECT_FALSE(r.heartShown(1));
    EXPECT_FLOAT_EQ(r.heartAlpha(1), 1);
    EXPECT_EQ(r.t.engine().prefs().getInt("BrokeHeartCount"), 2);
}

TEST(HeartsManager, ThreeBurstsWithTwoChancesRespawnTwiceThenOfferTheContinue) {
    test::LivesRig r;
    test::LogCapture log;
    r.burst();
    EXPECT_EQ(r.gm().lives, 2);
    EXPECT_FALSE(HeartsManager::justDead);
    r.t.seconds(1); // past the grace and the cooldown
    r.burst();
    EXPECT_EQ(r.gm().lives, 1);
    r.t.seconds(1);
    r.burst(1.9f);
    EXPECT_FALSE(r.retryPanel.activeSelf()) << "the continue panel comes 2 s after the burst";
    r.t.seconds(0.2f);
    EXPECT_TRUE(r.retryPanel.activeSelf());
    EXPECT_FALSE(r.losePanel.activeSelf());
    EXPECT_EQ(r.gm().lives, 0) << "the last life is gone while the continue is offered";
    EXPECT_EQ(r.gm().respawns, 2);
    EXPECT_TRUE(HeartsManager::stopGame);
    // `rfind` from position 0 matches only at the start of a line. Three bursts give two
    // LEVEL_DEATH lines, since the last one logs LEVEL_FAIL, while DiedCount counts all three.
    int deaths = 0;
    for (const auto& [level, line] : log.lines())
        deaths += line.rfind("LEVEL_DEATH", 0) == 0 ? 1 : 0;
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(log.contains("LEVEL_FAIL"));
    EXPECT_EQ(r.t.engine().prefs().getInt("DiedCount"), 3);
}

TEST(HeartsManager, TheLastLifeWithNoContinueLosesTheLevel) {
    test::LivesRig r;
    test::LogCapture log;
    r.gm().chances = 0;
    r.gm().lives = 1;
    r.burst();
    EXPECT_TRUE(r.losePanel.activeSelf());
    EXPECT_TRUE(HeartsManager::lost);
    EXPECT_TRUE(log.contains("level_lose"));
    EXPECT_FALSE(FollowCamera::following == false) << "the lose panel gives the camera back";
}

TEST(HeartsManager, ARespawnBeforeAnyCheckpointComesAtTheStartAndHurtsNothingForHalfASecond) {
    test::LivesRig r({3, 4});
    r.gm().takeDamage(5, true);
    r.t.seconds(1.6f);
    const Vec3 p = r.ball.transform().position();
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, 4, 1e-4);
    EXPECT_FALSE(HeartsManager::justDead);
    EXPECT_FALSE(HeartsManager::stopGame);
    EXPECT_FALSE(r.gm().canDie());
    r.gm().takeDamage(5, true);
    EXPECT_EQ(r.gm().hearts, 5) << "the grace after a respawn";
    r.t.seconds(0.5f);
    EXPECT_TRUE(r.gm().canDie());
    // The cooldown from the lethal hit counts only time in play, so 2.1 s after it the second is
    // still not up; another half second completes it.
    r.gm().takeDamage(1);
    EXPECT_EQ(r.gm().hearts, 5) << "the cooldown stood still while play was halted";
    r.t.seconds(0.5f);
    r.gm().takeDamage(1);
    EXPECT_EQ(r.gm().hearts, 4);
}

TEST(HeartsManager, TheBackgroundDarkensEvenlyWithHeight) {
    // Grey falls by 146 over the full height, so halfway gives 255 - 73 = 182; heights below 0 or
    // above 150 keep the end values.
    const std::pair<float, int> cases[] = {{-5, 255}, {0, 255}, {75, 182}, {150, 109}, {400, 109}};
    for (const auto& [y, grey] : cases)
        EXPECT_EQ(HeartsManager::backgroundGrey(y, 150), grey) << "height " << y;
}

TEST(HeartsManager, ADestroyedSubscriberIsNotCalledWhenTheBallDies) {
    test::LivesRig r;
    int kept = 0, gone = 0;
    SceneObject& stays = r.t.make("stays");
    SceneObject& goes = r.t.make("goes");
    HeartsManager::subscribeOnDie(stays.addComponent<Image>(), [&] { ++kept; });
    HeartsManager::subscribeOnDie(goes.addComponent<Image>(), [&] { ++gone; });
    goes.destroy();
    r.t.frames(1);
    r.gm().takeDamage(5, true);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(gone, 0);
    // The rig emptied the list at the start, so a size of 1 shows the destroyed owner's entry was
    // removed, not merely skipped.
    EXPECT_EQ(HeartsManager::OnDie.size(), 1u);
}

} // namespace
} // namespace bq
