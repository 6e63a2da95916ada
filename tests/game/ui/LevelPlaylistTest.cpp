/*
 * Checks that LevelPlaylist loads scenes by their position in a static list, which outlasts the
 * scene whose component filled it.
 */
#include <gtest/gtest.h>

#include "game/ui/LevelPlaylist.hpp"
#include "game/ui/MenuRig.hpp"

namespace bq {

TEST(LevelPlaylist, PlaysItsListInOrderAndKeepsItAcrossLoads) {
    test::MenuRig g;
    // The flag is static, so an earlier test could have left it set.
    LevelPlaylist::changeLevel = false;
    auto& ui = g.t().make("Levels").addComponent<LevelPlaylist>();
    ui.LevelIndex = {SceneManager::kStartScene, SceneManager::kLevelSelection, SceneManager::kStartScene};
    g.frames(1);
    EXPECT_EQ(LevelPlaylist::LevelNames.size(), 3u);
    test::LogCapture log;
    ui.SetLevel(1);
    g.frames(1);
    EXPECT_EQ(g.scene().buildIndex(), SceneManager::kLevelSelection);
    LevelPlaylist::changeL();
    g.frames(1);
    EXPECT_EQ(g.scene().buildIndex(), SceneManager::kStartScene);
    EXPECT_EQ(LevelPlaylist::currentLevel, 2);

    // A manager with `disable` set leaves the list alone; the flag moves on once, past the end.
    auto& kept = g.t().make("Kept").addComponent<LevelPlaylist>();
    kept.disable = true;
    // The current position is 2, the last of three, so this step asks for position 3: it is
    // logged, the flag is cleared and the scene stays.
    LevelPlaylist::changeLevel = true;
    g.frames(2);
    EXPECT_EQ(LevelPlaylist::LevelNames.size(), 3u);
    EXPECT_FALSE(LevelPlaylist::changeLevel);
    EXPECT_TRUE(log.contains("no level at position 3"));
    EXPECT_EQ(g.scene().buildIndex(), SceneManager::kStartScene);
}

} // namespace bq
