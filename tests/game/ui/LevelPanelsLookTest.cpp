// What the level's panels show over the play: a hint plank's card is not drawn under a panel's dim,
// and the win panel names the level won in the player's language, with the confetti over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/level/InfoPlank.hpp"
#include "game/ui/MenuRig.hpp"
#include "game/ui/PauseMenu.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/render/RenderOverlay.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"

namespace bq {
namespace {
using test::MenuRig;

bool drawn(const Canvas& canvas) {
    const auto overlays = RenderOverlay::sorted();
    return std::find(overlays.begin(), overlays.end(), &canvas) != overlays.end();
}

// The canvas that carries a plank's card: on its panel or above it.
Canvas& hintCanvas(MenuRig& g) {
    InfoPlank* plank = g.engine().findObjectOfType<InfoPlank>(true);
    if (!plank) throw std::runtime_error("no InfoPlank in the level");
    for (SceneObject* o = plank->InfoText.get(); o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) return *c;
    throw std::runtime_error("the plank's card has no canvas");
}

// Level 1 opens on a text plank, level 3 on the video plank; the ball starts in each one's zone.
TEST(LevelPanelsLook, AHintCardIsNotDrawnUnderAPanel) {
    for (const char* map : {"levels/level01.tmj", "levels/level03.tmj"}) {
        SCOPED_TRACE(map);
        MenuRig g;
        g.engine().loadSceneNow(g.engine().asset(map), SceneManager::kFirstLevel);
        g.seconds(3);
        PauseMenu& m = g.menu();
        Canvas& hint = hintCanvas(g);
        ASSERT_TRUE(hint.gameObject().activeInHierarchy()) << "the card is up before the pause";
        EXPECT_TRUE(drawn(hint));

        m.toggle_Pause();
        g.frames(2);
        EXPECT_FALSE(drawn(hint)) << "the pause panel covers the card";
        m.toggle_Pause();
        g.frames(2);
        EXPECT_TRUE(drawn(hint)) << "back in play the card shows again";

        g.object("LevelWinPanel").setActive(true);
        g.frames(2);
        EXPECT_FALSE(drawn(hint)) << "nor does it show under the win panel";
    }
}

TEST(LevelPanelsLook, TheWinPanelNamesTheLevelWon) {
    struct Case {
        const char* locale;
        int level;
        const char* line;
    };
    for (const Case& c : {Case{"de", 12, "Level 12"}, Case{"ru", 5, "Уровень 5"}, Case{"en", 1, "Level 1"}}) {
        SCOPED_TRACE(c.locale);
        MenuRig g;
        ASSERT_TRUE(LocalizationSettings::setSelectedLocale(std::string(c.locale)));
        g.level(SceneManager::kFirstLevel + c.level - 1);
        g.object("LevelWinPanel").setActive(true);
        g.frames(1);
        SceneObject& number = g.object("LevelNumber");
        EXPECT_TRUE(number.activeInHierarchy());
        EXPECT_EQ(number.getComponent<Text>()->getText(), c.line);
    }
}

// The confetti is thrown over the panel: a later sibling on the same canvas draws on top.
TEST(LevelPanelsLook, TheConfettiDrawsOverTheWinPanel) {
    MenuRig g;
    g.level();
    SceneObject& panel = g.object("LevelWinPanel");
    SceneObject& confetti = g.object("Confetti");
    ASSERT_EQ(panel.parent(), confetti.parent());
    const SceneObject& canvas = *panel.parent();
    int panelAt = -1, confettiAt = -1;
    for (int i = 0; i < static_cast<int>(canvas.childCount()); ++i) {
        if (canvas.child(i) == &panel) panelAt = i;
        if (canvas.child(i) == &confetti) confettiAt = i;
    }
    EXPECT_GT(confettiAt, panelAt);
}

} // namespace
} // namespace bq
