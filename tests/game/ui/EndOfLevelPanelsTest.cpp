// Losing and winning lead back into play: the lose panel's retry, the win panel's replay, the
// continue offer turned down, what a paid continue and an extra heart buy in a real level, the
// next control after the last level made, and a press on a locked level.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/lives/HeartsManager.hpp"
#include "game/ui/LevelButton.hpp"
#include "game/ui/MenuRig.hpp"
#include "game/ui/PauseMenu.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/services/HouseAdNetwork.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace bq {
namespace {
using test::MenuRig;

// The two-control panels' left and right controls and the win panel's middle one, in reference
// units from the top left.
constexpr float kLeftX = 770, kMiddleX = 960, kRightX = 1150, kControlsY = 670;

bool shown(const Handle<SceneObject>& h) { return h && h->activeSelf(); }

HeartsManager& hearts(MenuRig& g) { return *g.engine().findObjectOfType<HeartsManager>(); }

// A lethal touch, then the time the burst and what follows it need.
void burst(MenuRig& g) {
    hearts(g).takeDamage(5, true);
    g.seconds(2.1f);
}

// Bursts on the last life until the continue offer is up.
void loseTheLastLife(MenuRig& g, PauseMenu& m) {
    hearts(g).lives = 1;
    burst(g);
    ASSERT_TRUE(shown(m.retryPanel));
}

std::string toast(MenuRig& g) { return g.object("ToastText").getComponent<Text>()->getText(); }

// A rewarded video asked for by `ask`, watched to the end.
void watchVideo(MenuRig& g, const std::function<void()>& ask) {
    GameRemote::Instance().dataRemote.canShowAds = true;
    g.seconds(1); // the advert service has its videos loaded
    ask();
    auto& house = static_cast<HouseAdNetwork&>(Services::ads());
    ASSERT_TRUE(house.showing());
    g.seconds(HouseAdNetwork::kRewardedSeconds + 1);
    house.pressClose();
    g.frames(1);
}

// Whether the last load brought the level back at its start, as a fresh attempt: a new hearts
// manager with full hearts and lives, nothing decided.
void expectAFreshAttempt(MenuRig& g, int buildIndex, const HeartsManager* before) {
    EXPECT_EQ(g.scene().buildIndex(), buildIndex);
    HeartsManager& now = hearts(g);
    EXPECT_NE(&now, before) << "the level was loaded again";
    EXPECT_EQ(now.hearts, 5);
    EXPECT_EQ(now.lives, 3);
    EXPECT_EQ(now.chances, 2);
    EXPECT_EQ(now.respawns, 0);
    EXPECT_FALSE(HeartsManager::lost);
    EXPECT_FALSE(HeartsManager::won);
    EXPECT_FALSE(HeartsManager::stopGame);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(shown(g.menu().losePanel));
}

TEST(EndOfLevelPanels, TheLosePanelsRetryStartsTheLevelAgain) {
    MenuRig g;
    PauseMenu& m = g.level();
    hearts(g).chances = 0;
    hearts(g).lives = 1;
    burst(g);
    ASSERT_TRUE(shown(m.losePanel));
    ASSERT_TRUE(HeartsManager::lost);
    const HeartsManager* before = &hearts(g);

    test::LogCapture log;
    g.click(kRightX, kControlsY);
    g.frames(2);
    EXPECT_TRUE(log.contains("level_retry_lose-Level_name-")) << "the analytics event";
    expectAFreshAttempt(g, SceneManager::kFirstLevel, before);
}

TEST(EndOfLevelPanels, TheWinPanelsReplayStartsTheLevelAgain) {
    MenuRig g;
    g.level();
    const HeartsManager* before = &hearts(g);
    g.object("LevelWinPanel").setActive(true);
    g.frames(1);
    test::LogCapture log;
    g.click(kMiddleX, kControlsY);
    g.frames(2);
    EXPECT_TRUE(log.contains("level_retry_wiin-Level_name-")) << "the analytics event, spelled as it is";
    expectAFreshAttempt(g, SceneManager::kFirstLevel, before);
}

// "No thanks" loses the level where it is: the lose panel comes up, with its retry.
TEST(EndOfLevelPanels, TurningTheContinueDownLeadsToTheLosePanel) {
    MenuRig g;
    PauseMenu& m = g.level();
    loseTheLastLife(g, m);
    test::LogCapture log;
    g.click(kRightX, kControlsY);
    g.seconds(1);
    EXPECT_TRUE(log.contains("level_retry_no-Level_name-"));
    EXPECT_EQ(g.scene().buildIndex(), SceneManager::kFirstLevel) << "the level is not left";
    EXPECT_FALSE(shown(m.retryPanel));
    EXPECT_TRUE(shown(m.losePanel));
    EXPECT_TRUE(HeartsManager::lost);
    EXPECT_EQ(g.menus()["panels"], nlohmann::json::array({"losePanel"}));

    const HeartsManager* before = &hearts(g);
    g.click(kRightX, kControlsY);
    g.frames(2);
    expectAFreshAttempt(g, SceneManager::kFirstLevel, before);
}

// With the level's two chances: each watched continue gives 3 lives and 5 hearts and spends a
// chance; the last life's burst after the second opens the lose panel.
TEST(EndOfLevelPanels, TwoPaidContinuesThenTheLastLifeLoses) {
    MenuRig g;
    PauseMenu& m = g.level();
    ASSERT_EQ(hearts(g).chances, 2);
    for (int paid = 1; paid <= 2; ++paid) {
        SCOPED_TRACE(paid);
        for (int life = 3; life >= 1; --life) {
            EXPECT_EQ(hearts(g).lives, life);
            burst(g);
            g.seconds(0.5f);
        }
        ASSERT_TRUE(shown(m.retryPanel));
        watchVideo(g, [&] { g.click(kLeftX, kControlsY); });
        EXPECT_EQ(hearts(g).chances, 2 - paid);
        EXPECT_EQ(hearts(g).lives, 3);
        EXPECT_EQ(hearts(g).hearts, 5);
        EXPECT_FALSE(shown(m.retryPanel));
        EXPECT_FALSE(HeartsManager::stopGame);
        g.seconds(1);
    }
    for (int life = 3; life >= 1; --life) {
        burst(g);
        g.seconds(0.5f);
    }
    EXPECT_FALSE(shown(m.retryPanel));
    EXPECT_TRUE(shown(m.losePanel));
    EXPECT_TRUE(HeartsManager::lost);
}

TEST(EndOfLevelPanels, APaidExtraHeartAddsOneAndResumes) {
    MenuRig g;
    PauseMenu& m = g.level();
    g.seconds(1.5f);
    hearts(g).takeDamage(4);
    ASSERT_EQ(hearts(g).hearts, 1);
    ASSERT_TRUE(shown(m.plusHeartBtn));
    m.OpenConfirmHeart();
    ASSERT_EQ(Time::timeScale(), 0);
    watchVideo(g, [&] { m.AddHeart(); });
    g.seconds(0.6f);
    EXPECT_EQ(hearts(g).hearts, 2);
    EXPECT_FALSE(shown(m.confirmHeartUI));
    EXPECT_FALSE(shown(m.plusHeartBtn)) << "one extra heart a life";
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(PauseMenu::canPause);
    EXPECT_EQ(toast(g), "You received +1 more heart");
}

// After the last level made so far the next control says more levels are coming, and a press
// says so again and stays; before it, the control leads on.
TEST(EndOfLevelPanels, AfterTheLastLevelMadeNextSaysMoreAreComing) {
    int last = 1; // the number of the last level map made so far
    while (std::filesystem::exists(
        std::filesystem::path(BONQUIL_SOURCE_ASSETS) /
        ("levels/level" + std::string(last + 1 < 10 ? "0" : "") + std::to_string(last + 1) + ".tmj")))
        ++last;
    for (const char* code : {"en", "de", "ru"}) {
        SCOPED_TRACE(code);
        MenuRig g(last);
        ASSERT_TRUE(LocalizationSettings::setSelectedLocale(std::string(code)));
        ASSERT_TRUE(SceneManager::isMade(SceneManager::kFirstLevel + last - 1));
        ASSERT_FALSE(SceneManager::isMade(SceneManager::kFirstLevel + last));
        PauseMenu& m = g.level(SceneManager::kFirstLevel + last - 1);
        g.object("LevelWinPanel").setActive(true);
        g.frames(1);
        EXPECT_EQ(m.nextLabel->getText(), LocalizationSettings::getString("Menu", "moreLevels"));
        g.click(kRightX, kControlsY);
        g.seconds(1);
        EXPECT_EQ(g.scene().buildIndex(), SceneManager::kFirstLevel + last - 1) << "no page of locks";
        EXPECT_EQ(toast(g), LocalizationSettings::getString("Toasts", "moreLevels"));
        EXPECT_TRUE(g.object("Next").getComponent<Button>()->isInteractable());
    }
    MenuRig g(last);
    PauseMenu& m = g.level(SceneManager::kFirstLevel + last - 2);
    g.object("LevelWinPanel").setActive(true);
    g.frames(1);
    EXPECT_EQ(m.nextLabel->getText(), "Next");
    g.click(kRightX, kControlsY);
    g.frames(2);
    EXPECT_EQ(g.scene().buildIndex(), SceneManager::kFirstLevel + last - 1);
}

// A press on a lock shakes the button briefly and says why in a toast: the levels before it, or
// a level still to come; with reduced motion only the toast.
TEST(EndOfLevelPanels, APressOnALockedLevelSaysWhy) {
    struct Case {
        int buildIndex;
        bool reduceMotion;
        const char* toast;
    };
    for (const Case& c : {Case{3, false, "levelLocked"}, Case{3, true, "levelLocked"},
                          Case{SceneManager::kFirstLevel + 40, false, "moreLevels"}}) {
        SCOPED_TRACE(c.buildIndex);
        MenuRig g(0);
        if (c.reduceMotion) g.prefs().setInt("ReduceMotion", 1);
        g.selection();
        LevelButton* button = nullptr;
        for (LevelButton* b : g.engine().findObjectsOfType<LevelButton>())
            if (b->buildIndex == c.buildIndex) button = b;
        ASSERT_NE(button, nullptr);
        auto& rect = *button->gameObject().getComponent<RectTransform>();
        const float home = rect.anchoredPosition.x;
        if (c.buildIndex == 3)
            g.click(560, 302); // level 2, on the page shown
        else
            button->TellLocked(); // on a page further on
        g.seconds(LevelButton::kShakeSeconds / 4);
        EXPECT_EQ(rect.anchoredPosition.x != home, !c.reduceMotion) << "the shake";
        g.seconds(0.5f);
        EXPECT_EQ(rect.anchoredPosition.x, home) << "the button is back in its place";
        EXPECT_EQ(toast(g), LocalizationSettings::getString("Toasts", c.toast));
        EXPECT_EQ(g.scene().buildIndex(), SceneManager::kLevelSelection);
    }
}

} // namespace
} // namespace bq
