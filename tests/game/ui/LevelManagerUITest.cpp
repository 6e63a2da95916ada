/*
 * Gives a LevelManagerUI a list of three scenes and steps through it by SetLevel, changeL and the
 * changeLevel flag, with a frame after each for the load to happen. The list, position and flag
 * are static, so they outlast the scene that set them.
 */
#include <gtest/gtest.h>

#include "game/ui/LevelManagerUI.hpp"
#include "game/ui/MenuRig.hpp"

namespace bq {

TEST(LevelManagerUI, PlaysItsListInOrderAndKeepsItAcrossLoads) {
    test::MenuRig g;
    // Static, so a value left by an earlier test would start a move.
    LevelManagerUI::changeLevel = false;
    auto& ui = g.t().make("Levels").addComponent<LevelManagerUI>();
    ui.LevelIndex = {SceneManager::kStartScene, SceneManager::kLevelSelection, SceneManager::kStartScene};
    g.frames(1);
    EXPECT_EQ(LevelManagerUI::LevelNames.size(), 3u);
    test::LogCapture log;
    ui.SetLevel(1);
    g.frames(1);
    EXPECT_EQ(g.scene().buildIndex(), SceneManager::kLevelSelection);
    LevelManagerUI::changeL();
    g.frames(1);
    EXPECT_EQ(g.scene().buildIndex(), SceneManager::kStartScene);
    EXPECT_EQ(LevelManagerUI::currentLevel, 2);

    // A manager with `disable` set leaves the list alone; the flag moves on once, past the end.
    auto& kept = g.t().make("Kept").addComponent<LevelManagerUI>();
    kept.disable = true;
    // The position is 2, the last of three, so the flag asks for position 3: logged, cleared and
    // no scene loaded.
    LevelManagerUI::changeLevel = true;
    g.frames(2);
    EXPECT_EQ(LevelManagerUI::LevelNames.size(), 3u);
    EXPECT_FALSE(LevelManagerUI::changeLevel);
    EXPECT_TRUE(log.contains("no level at position 3"));
    EXPECT_EQ(g.scene().buildIndex(), SceneManager::kStartScene);
}

} // namespace bq
