#include <gtest/gtest.h>

#include "game/common/SceneObjectExtensions.hpp"
#include "game/ui/LevelUnlocker.hpp"
#include "game/ui/MenuRig.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

namespace {
std::string states(char first, int open, char rest = 'l') {
    std::string s(84, rest);
    for (int i = 0; i < open; ++i)
        s[static_cast<std::size_t>(i)] = 'o';
    if (open < 84) s[static_cast<std::size_t>(open)] = first;
    return s;
}

// A level whose map is not made yet stays locked whatever has been reached (needs a running engine).
std::string madeOnly(std::string s) {
    for (int i = 0; i < 84; ++i)
        if (!SceneManager::isMade(SceneManager::kFirstLevel + i)) s[static_cast<std::size_t>(i)] = 'l';
    return s;
}
} // namespace

// Levels 1 to reached + 1 are open and the next one to play is current; with 84 reached there is
// no button to mark, and the levels not made yet (84 among them) stay locked. Nothing saved: the scene's authored
// stand-in, 0, opens level 1 only.
TEST(LevelUnlocker, TheButtonsFollowTheReachedLevel) {
    struct Case {
        int reached;
        std::string expected;
    };
    for (Case c :
         {Case{-1, states('c', 0)}, Case{0, states('c', 0)}, Case{5, states('c', 5)}, Case{84, std::string(84, 'o')}}) {
        SCOPED_TRACE(c.reached);
        test::MenuRig g(c.reached);
        c.expected = madeOnly(c.expected);
        g.selection();
        if (c.reached == 84) {
            EXPECT_FALSE(SceneManager::isMade(SceneManager::kFirstLevel + 83)) << "level 84 is made";
        }
        EXPECT_EQ(g.menus()["levels"], c.expected);
        for (int level : {1, 6, 7, 84}) {
            SCOPED_TRACE(level);
            char name[16];
            std::snprintf(name, sizeof name, "Level%02d", level);
            SceneObject& b = g.object(name);
            const char state = c.expected[static_cast<std::size_t>(level - 1)];
            EXPECT_EQ(SceneObjectExtensions::GetChild(b, "Locked")->activeSelf(), state == 'l');
            EXPECT_EQ(SceneObjectExtensions::GetChild(b, "Selected")->activeSelf(), state == 'c');
            EXPECT_EQ(b.child(0)->getComponent<Image>()->sprite, state == 'c' ? "levelFaceCurrent" : "");
            EXPECT_EQ(SceneObjectExtensions::GetChild(b, "LevelNumber", true)->getComponent<Text>()->getText(),
                      std::to_string(level));
            // A finger's worth on the test screen, however the canvas scales.
            const UiRect r = b.getComponent<RectTransform>()->screenRect();
            EXPECT_GE(std::min(r.w, r.h), 48);
        }
    }
}

TEST(LevelUnlocker, WithNothingSavedTheAuthoredLevelStandsIn) {
    test::MenuRig g;
    SceneObject& holder = g.t().make("Levels");
    auto& m = holder.addComponent<LevelUnlocker>();
    for (int i = 0; i < 5; ++i) {
        SceneObject& b = g.t().make("Button" + std::to_string(i));
        g.t().make("Face", &b);
        g.t().make("Selected", &b);
        g.t().make("Locked", &b);
        m.levelButtons.emplace_back(b);
    }
    g.frames(1);
    EXPECT_EQ(m.states(), "oocll") << "levelsToUnlock is 2 when not authored";
    m.setLevelUnlock = 3;
    m.SetUnlock();
    EXPECT_EQ(g.prefs().getInt("levelReached"), 3);
}

TEST(LevelUnlocker, ALockedButtonTakesNoPress) {
    test::MenuRig g(0);
    g.selection();
    g.click(560, 302); // level 2, locked
    g.seconds(1);
    EXPECT_EQ(g.scene().buildIndex(), SceneManager::kLevelSelection);
    g.click(360, 302); // level 1
    g.seconds(1);
    EXPECT_EQ(g.scene().buildIndex(), 2);
}

} // namespace bq
