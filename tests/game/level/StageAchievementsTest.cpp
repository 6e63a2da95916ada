// The sky castle's achievements are won at the gates of its levels, as the forest's are.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/level/EndLevel.hpp"
#include "game/level/GatePoints.hpp"
#include "game/lives/HeartsManager.hpp"
#include "game/services/Achievements.hpp"
#include "tests/game/lives/LivesRig.hpp"
#include "tests/game/services/RecordingCloud.hpp"

namespace bq {

// Every level from 29 to 56 won at its gate without a fall: the milestones of levels 30 to 55,
// the stage's completion and Untouchable are earned, each at its own level.
TEST(StageAchievements, TheSkyCastlesWinsEarnTheirAchievements) {
    const std::set<std::string> expected{"Level30Complete",  "Level35Complete", "Level40Complete", "Level45Complete",
                                         "Level50Completed", "Level55Complete", "Stage2Complete",  "Untouchable"};
    std::set<std::string> earned;
    for (int level = 29; level <= 56; ++level) {
        SCOPED_TRACE(level);
        test::LivesRig g({0, 0});
        test::RecordingCloud& cloud = test::RecordingCloud::install();
        g.t.scene().setBuildIndex(SceneManager::kFirstLevel + level - 1);
        EndLevel& end = test::makeGate(g.t.make("Gate"));
        g.t.make("Points").addComponent<GatePoints>();
        g.t.frames(1);
        ASSERT_TRUE(end.win);
        g.ball.transform().setPosition({10, 0, 0});
        g.t.frames(3);
        ASSERT_TRUE(HeartsManager::won);
        EXPECT_EQ(g.t.engine().prefs().getInt("levelReached"), level);
        for (const std::string& key : expected) {
            const Achievement* a = Achievements::find(key);
            ASSERT_NE(a, nullptr);
            if (!a->isUnlocked()) continue;
            earned.insert(key);
            const bool milestone = key.starts_with("Level") && std::stoi(key.substr(5)) == level;
            if (key != "Untouchable" && key != "Stage2Complete") EXPECT_TRUE(milestone) << key << " at the wrong level";
            if (key == "Stage2Complete") EXPECT_EQ(level, 56);
            if (key == "Untouchable") EXPECT_GT(level, 40);
        }
        EXPECT_FALSE(cloud.requests.empty() && level % 5 == 0) << "a milestone level asks for its achievement";
    }
    EXPECT_EQ(earned, expected);
}

} // namespace bq
