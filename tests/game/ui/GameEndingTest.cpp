// The game's ending: the win of its last level (a stand-in map played as level 84) unlocks the
// last stage's achievement and, in place of a next level, shows the ending with the birds freed
// and the time of the best runs in the player's language, then the level selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/common/LevelRecords.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/lives/HeartsManager.hpp"
#include "game/services/Achievements.hpp"
#include "game/ui/GameEnding.hpp"
#include "game/ui/MenuRig.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/services/CloudGameService.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace bq {
namespace {
using test::MenuRig;

const std::filesystem::path kLastLevel = std::filesystem::path(BONQUIL_TEST_DATA) / "levels/last_level_gate.tmj";
// Level 1 sits at kFirstLevel, so level n is at kFirstLevel + n - 1.
constexpr int kLastBuildIndex = SceneManager::kFirstLevel + GameEnding::kLastLevel - 1;

GameEnding& ending(MenuRig& g) { return *g.engine().findObjectOfType<GameEnding>(); }

std::string text(MenuRig& g, const char* name) { return g.object(name).getComponent<Text>()->getText(); }

// Plays the stand-in as level 84 until its win panel is up, then presses its next control.
void winTheLastLevelAndGoOn(MenuRig& g) {
    g.seconds(1); // signed in to the cloud game services, which keep the achievements
    ASSERT_TRUE(Services::cloud().isSignedIn());
    // The map file and the build index are given separately, which lets a small test map be played
    // as the last level.
    g.engine().loadSceneNow(kLastLevel, kLastBuildIndex);
    // Stops at the win or after 600 frames, whichever comes first, and the ASSERT below tells the
    // two apart.
    for (int i = 0; i < 600 && !HeartsManager::won; ++i)
        g.frames(1);
    ASSERT_TRUE(HeartsManager::won) << "the ball starts in the open gate";
    // The win panel comes up some time after the win itself, so its next control cannot be pressed
    // straight away.
    g.seconds(3);
    ASSERT_TRUE(g.object("LevelWinPanel").activeInHierarchy());
    g.object("Next").getComponent<Button>()->press();
    g.frames(2);
}

TEST(GameEnding, TheLastLevelsWinShowsTheEndingThenTheLevelSelection) {
    {
        // Starts one level short of the last, so levelReached equal to kLastLevel below shows that
        // this win was recorded.
        MenuRig g(GameEnding::kLastLevel - 1);
        g.prefs().setInt(PrefsKeys::BirdsCollected, 321);
        // 40.4 s and 3600 s add up to 3640.4 s, shown as 1:00:40 further down.
        g.prefs().setFloat(LevelRecords::bestTimeKey(1), 40.4f);
        g.prefs().setFloat(LevelRecords::bestTimeKey(2), 3600);
        winTheLastLevelAndGoOn(g);
        const auto unlocked = Achievements::unlockedKeys();
        EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), "Stage3Complete"), unlocked.end());
        EXPECT_EQ(g.prefs().getInt(PrefsKeys::levelReached), GameEnding::kLastLevel);

        ASSERT_EQ(g.scene().name(), "Ending") << "no next level: the ending";
        EXPECT_EQ(text(g, "Birds"), "Birds freed: 321");
        EXPECT_EQ(text(g, "Time"), "Time of your best runs: 1:00:40");
        EXPECT_EQ(text(g, "Title"), LocalizationSettings::getString("Ending", "title"));
        g.click(960, 540);
        g.frames(2);
        EXPECT_EQ(g.scene().name(), "Ending") << "a tap at once does not cut it short";
        // Waits the whole skipAfter again on top of the frames already run, so the second tap
        // falls clearly after the limit.
        g.seconds(ending(g).skipAfter);
        g.click(960, 540);
        g.frames(2);
        EXPECT_EQ(g.scene().buildIndex(), SceneManager::kLevelSelection) << "a later tap goes on";
    }

    // The last level is already reached here, so the ending has to come from the win and not from
    // new progress.
    MenuRig waits(GameEnding::kLastLevel);
    winTheLastLevelAndGoOn(waits);
    ASSERT_EQ(waits.scene().name(), "Ending") << "every win of the last level ends the game";
    // One second short of the duration the ending still stands; another 1.5 s carries it half a
    // second past the end, with no tap.
    waits.seconds(ending(waits).duration - 1);
    EXPECT_EQ(waits.scene().name(), "Ending");
    waits.seconds(1.5f);
    EXPECT_EQ(waits.scene().buildIndex(), SceneManager::kLevelSelection) << "untouched, it goes on by itself";
}

TEST(GameEnding, ItSpeaksThePlayersLanguageAndAddsUpTheBestRuns) {
    for (const char* code : {"de", "ru", "pt-BR", "tr"}) {
        SCOPED_TRACE(code);
        MenuRig g;
        ASSERT_TRUE(LocalizationSettings::setSelectedLocale(std::string(code)));
        g.prefs().setInt(PrefsKeys::BirdsCollected, 7);
        // Loads the ending scene directly, so the texts can be checked without playing a level in
        // each language.
        g.engine().loadSceneNow(g.engine().asset(GameEnding::kScene));
        g.frames(1);
        const std::string birds = text(g, "Birds"), title = text(g, "Title");
        EXPECT_NE(birds.find('7'), std::string::npos) << birds;
        // The number present and "{0}" gone together show that the placeholder was filled in.
        EXPECT_EQ(birds.find("{0}"), std::string::npos);
        // Names the English table explicitly, because the other form of getString reads the
        // selected language.
        EXPECT_NE(title, LocalizationSettings::getString("en", "Ending", "title")) << "translated";
        EXPECT_FALSE(text(g, "Thanks").empty());
    }
    struct Case {
        float first, second;
        const char* shown;
    };
    // -1 means no best time is stored. 59.6 s gives 1:00, so seconds are rounded and not cut off;
    // 3599 + 2 = 3601 s gives 1:00:01, which needs the hours part.
    for (const Case c : {Case{-1, -1, "0:00"}, Case{59.6f, -1, "1:00"}, Case{3599, 2, "1:00:01"}}) {
        MenuRig g;
        if (c.first >= 0) g.prefs().setFloat(LevelRecords::bestTimeKey(1), c.first);
        // A level far from the first shows that the sum reaches across the levels and passes over
        // those without a record.
        if (c.second >= 0) g.prefs().setFloat(LevelRecords::bestTimeKey(60), c.second);
        EXPECT_EQ(GameEnding::timeOfBestRuns(g.prefs()), c.shown);
    }
}

} // namespace
} // namespace bq
