/*
 * Plays the end of a level: the gate opening, the win, and what the win stores, logs and requests.
 * GateRig puts the ball at the origin and the gate at (10, 0); GatePoints takes the number of
 * needed points from the objects tagged "Bird", and the gate opens once the collected points reach
 * it. A ball entering the open gate sets HeartsManager::won, after which the level reached may
 * rise. Build indices run one ahead of level numbers, so index 2 is level 1.
 */
#include <gtest/gtest.h>

#include "game/level/PointPickup.hpp"
#include "platform/core/Registry.hpp"
#include "platform/services/CloudGameService.hpp"
#include "platform/services/Services.hpp"
#include "tests/game/lives/LivesRig.hpp"
#include "tests/game/services/RecordingCloud.hpp"

namespace bq {
namespace {

/// The rig with a gate at (10, 0), the points counter and `birds` objects tagged "Bird".
struct GateRig : test::LivesRig {
    // Initialised from the engine `t` of the base rig, which exists by then because a base is
    // constructed before the members.
    SceneObject& gate;
    EndLevel* end = nullptr;
    GatePoints* points = nullptr;

    explicit GateRig(int birds, int buildIndex = 2) : LivesRig({0, 0}), gate(t.make("Gate")) {
        t.scene().setBuildIndex(buildIndex);
        end = &test::makeGate(gate);
        // The birds are made before the counter and the first frame, so they are in the scene when
        // the counter looks for their tag.
        for (int i = 0; i < birds; ++i)
            t.make("bird").setTag("Bird");
        points = &t.make("Points").addComponent<GatePoints>();
        t.frames(1);
    }
    // Places the ball on the gate and gives physics three frames to report the contact. A test
    // that enters twice moves the ball back to the origin in between, so that the second call is a
    // new entry.
    void enterGate() {
        ball.transform().setPosition({10, 0, 0});
        t.frames(3);
    }
};

TEST(EndLevel, TheGateOpensWhenThePointsReachTheBirdsAndTheBallInsideWinsTheLevel) {
    GateRig g(2);
    EXPECT_EQ(g.points->pointsNeeded(), 2);
    g.enterGate();
    EXPECT_FALSE(g.end->win);
    EXPECT_FALSE(HeartsManager::won) << "a shut gate only shows its message";
    g.ball.transform().setPosition({0, 0, 0});
    g.t.frames(2);
    // Set directly in the static counter instead of freeing birds; one frame is enough for the
    // gate to notice.
    GatePoints::pointsCollected = 2;
    g.t.frames(1);
    EXPECT_TRUE(g.end->win);
    g.enterGate();
    EXPECT_TRUE(HeartsManager::won);
    EXPECT_TRUE(HeartsManager::justDead);
    g.t.seconds(2.6f);
    EXPECT_FALSE(g.ball.activeSelf()) << "the ball vanished into the gate";
    EXPECT_TRUE(EndLevel::winShown);
    EXPECT_EQ(g.t.engine().prefs().getInt("levelReached"), 1);
    EXPECT_EQ(Services::cloud().savedLevel(), 1);
}

TEST(EndLevel, ALevelWithoutBirdsOpensAtOnce) {
    GateRig g(0);
    g.t.frames(1);
    EXPECT_TRUE(g.end->win);
}

TEST(EndLevel, TheReachedLevelOnlyRises) {
    GateRig g(0, 6); // level 5
    g.t.engine().prefs().setInt("levelReached", 7);
    // The cloud level is compared with its value before the win, so the test does not depend on
    // what the service held at the start.
    const int cloudBefore = Services::cloud().savedLevel();
    g.enterGate();
    EXPECT_TRUE(HeartsManager::won);
    EXPECT_EQ(g.t.engine().prefs().getInt("levelReached"), 7);
    EXPECT_EQ(Services::cloud().savedLevel(), cloudBefore);
}

TEST(EndLevel, ABurstingBallIsNotTakenInAndAWonLevelTakesNoDamage) {
    GateRig g(0);
    // Damage of 5 takes all five hearts and bursts the ball, which is then put into the open gate
    // while still bursting.
    g.gm().takeDamage(5, true);
    g.enterGate();
    EXPECT_FALSE(HeartsManager::won) << "the burst decided first";
    g.t.seconds(1.6f);
    g.t.seconds(1);
    g.ball.transform().setPosition({0, 0, 0});
    g.t.frames(2);
    g.enterGate();
    EXPECT_TRUE(HeartsManager::won);
    // The same damage that burst the ball at the start now takes no heart, because the level is
    // already won.
    g.gm().takeDamage(5, true);
    EXPECT_EQ(g.gm().hearts, 5);
    EXPECT_FALSE(HeartsManager::lost);
}

TEST(EndLevel, TheCompletionLogsItsEventsInOrderWithTheMinutes) {
    GateRig g(0);
    test::LogCapture log;
    g.end->levelEndTimer = 89;
    g.enterGate();
    std::vector<std::string> events;
    // Keeps the lines that begin with one of the prefixes, in log order; rfind at position 0 is a
    // starts-with test. Other log lines do not disturb the count of three.
    for (const auto& [level, line] : log.lines())
        for (const char* e : {"LEVEL_COMPLETE", "easymode_", "LEVEL_1_TIME"})
            if (line.rfind(e, 0) == 0) events.push_back(line);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].rfind("LEVEL_COMPLETE-Level_name-", 0), 0u);
    EXPECT_EQ(events[1], "easymode_off_enabled_level_1");
    EXPECT_EQ(events[2], "LEVEL_1_TIME-Level_Time-1");
    // Seconds become minutes rounded to the nearest, held between 1 and 100. 10 s would round to 0
    // and gives 1; 89 s is 1.48 and gives 1; 90 s is 1.5 and gives 2; 150 s is 2.5 and also gives
    // 2, so a half goes to the even number; 7200 s is 120 and gives 100.
    const std::pair<float, int> minutes[] = {{10, 1}, {89, 1}, {90, 2}, {150, 2}, {7200, 100}};
    for (const auto& [s, m] : minutes)
        EXPECT_EQ(EndLevel::levelMinutes(s), m) << s << " s";
}

TEST(EndLevel, TheRatingRule) {
    struct Case {
        int build;
        bool rated, denied;
        int sessions;
        bool show, mark;
    };
    // rateUsLevelCount 5, rateUsSessionCount 3
    const Case cases[] = {
        {5, false, false, 0, true, true},  // the level threshold reached
        {5, true, false, 9, false, false}, // rated once: never again
        {3, false, false, 3, true, false}, // enough sessions, never asked
        {3, false, true, 9, false, false}, // refused: only from the level threshold on
        {6, false, true, 0, true, true},   {3, false, false, 2, false, false},
    };
    // decideRate gets everything as arguments, so no rig is needed. Reaching the level threshold
    // shows the prompt and marks it as rated even after a refusal; reaching only the session
    // threshold shows it without the mark, and 2 sessions of 3 do nothing.
    for (const Case& c : cases) {
        const auto d = EndLevel::decideRate(c.build, c.rated, c.denied, c.sessions, 5, 3);
        EXPECT_EQ(d.show, c.show) << "build " << c.build << " sessions " << c.sessions;
        EXPECT_EQ(d.markRated, c.mark) << "build " << c.build << " sessions " << c.sessions;
    }
}

TEST(PointPickup, APickUpAddsItsPointsOnceAndGoes) {
    test::LivesRig r({0, 0});
    SceneObject& o = r.t.make("point");
    o.transform().setPosition({5, 0, 0});
    auto& c = o.addComponent<CircleCollider2D>();
    c.setRadius(0.4f);
    c.setIsTrigger(true);
    o.addComponent<PointPickup>().points = 2;
    r.t.frames(1);
    r.ball.transform().setPosition({5, 0, 0});
    // The ball stays on the spot for three frames, yet the 2 points are added once.
    r.t.frames(3);
    EXPECT_EQ(GatePoints::pointsCollected, 2);
    EXPECT_FALSE(o.activeSelf());
}

TEST(EndLevel, TheCompletionAsksForTheLevelsAchievementsAndADeathInItRulesOutUntouchable) {
    struct Case {
        int buildIndex;
        bool burstFirst;
        std::vector<std::string> requested;
    };
    // Index 43 appears twice to isolate the death: without a burst it requests "Untouchable", with
    // one it requests nothing. Index 57 keeps its request after a burst, so a death does not block
    // every achievement.
    const Case cases[] = {
        {2, false, {"Level1Completed"}}, {43, false, {"Untouchable"}}, {43, true, {}}, {57, true, {"Stage2Complete"}}};
    for (const Case& c : cases) {
        GateRig g(0, c.buildIndex);
        test::RecordingCloud& cloud = test::RecordingCloud::install();
        if (c.burstFirst) {
            g.burst(); // and the respawn that follows
            g.t.seconds(1);
            ASSERT_TRUE(g.ball.activeSelf());
        }
        g.enterGate();
        EXPECT_EQ(cloud.requests, c.requested)
            << "build index " << c.buildIndex << (c.burstFirst ? " after a death" : "");
        // The cloud service is static state, so the recording one is removed before the next case
        // or test.
        Services::reset();
    }
}

} // namespace
} // namespace bq
