/*
 * Checks when a level offers easy mode and how the pause menu answers a loss of focus. The tests
 * load a level in a headless rig, let game time pass or raise a death, and read the outcome mostly
 * from which panels are shown. The offer comes after a minute of counted play or after a death,
 * and the player's answer is kept in the preferences. The last two tests send the engine's focus
 * and pause broadcasts instead.
 */
#include <gtest/gtest.h>

#include "game/common/PrefsKeys.hpp"
#include "game/common/SceneObjectExtensions.hpp"
#include "game/lives/HeartsManager.hpp"
#include "game/ui/MenuRig.hpp"
#include "game/ui/PauseMenu.hpp"
#include "game/ui/PauseMenuActivityChecker.hpp"
#include "platform/ui/Button.hpp"

namespace bq {
namespace {
using test::MenuRig;

// A panel switched on under a hidden parent counts as not shown. A name the scene lacks throws.
bool shown(MenuRig& g, const char* name) { return g.object(name).activeInHierarchy(); }
// Runs the button's press directly, with no pointer or layout involved. A missing button fails the
// test but returns only from this helper, so the caller carries on.
void press(MenuRig& g, const char* panel, const char* button) {
    SceneObject* b = SceneObjectExtensions::GetChild(g.object(panel), button, true);
    ASSERT_TRUE(b) << "no " << button << " in " << panel;
    b->getComponent<Button>()->press();
}
// The result is dereferenced unchecked, so a level must be loaded first.
PauseMenuActivityChecker& checker(MenuRig& g) { return *g.engine().findObjectOfType<PauseMenuActivityChecker>(true); }
} // namespace

TEST(PauseMenuActivityChecker, AsksOnceAfterAMinuteOfPlay) {
    MenuRig g;
    g.level();
    test::LogCapture log;
    // The waits bracket the minute: nothing at 59 seconds, the question by 61. The margin absorbs
    // the frame that loading the level has already run.
    g.seconds(59);
    EXPECT_FALSE(shown(g, "AskEasyMode"));
    g.seconds(2);
    EXPECT_TRUE(shown(g, "AskEasyMode"));
    g.object("AskEasyMode").setActive(false); // closed by other means: never asked again in this visit
    g.seconds(61);
    EXPECT_FALSE(shown(g, "AskEasyMode"));
    int asks = 0;
    // Counted from the log because the panel's state at the end cannot tell how often it was
    // opened. Each matching line adds 1.
    for (const auto& [level, line] : log.lines())
        asks += line.find("Try ask") != std::string::npos;
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(g.prefs().getInt(PrefsKeys::WasAskedToChangeMode), 0) << "shown is not answered";
}

TEST(PauseMenuActivityChecker, PausedTimeAndTimeUnderAWatchedPanelDoNotCount) {
    MenuRig g;
    PauseMenu& m = g.level();
    m.toggle_Pause();
    // Either stretch of 70 seconds would bring the question by itself if it were counted.
    g.seconds(70);
    m.toggle_Pause();
    g.object("RateUI").setActive(true);
    g.seconds(70);
    EXPECT_FALSE(shown(g, "AskEasyMode"));
    EXPECT_LT(checker(g).levelTime, 1.0f);
    g.object("RateUI").setActive(false);
    // A full minute is still needed from here, which shows that the 140 seconds before it left no
    // credit.
    g.seconds(59);
    EXPECT_FALSE(shown(g, "AskEasyMode"));
    g.seconds(2);
    EXPECT_TRUE(shown(g, "AskEasyMode"));
}

TEST(PauseMenuActivityChecker, AfterADeathItAsksAsSoonAsNoWatchedPanelIsUp) {
    MenuRig g;
    g.level();
    g.seconds(10);
    // The panel is up before the death is raised, so the question has to wait the 5 seconds out
    // and then come on the first frame after the panel closes.
    g.object("ContinuePanel").setActive(true);
    HeartsManager::OnDie.raise();
    g.seconds(5);
    EXPECT_FALSE(shown(g, "AskEasyMode"));
    g.object("ContinuePanel").setActive(false);
    g.frames(1);
    EXPECT_TRUE(shown(g, "AskEasyMode"));
}

TEST(PauseMenuActivityChecker, NeverAsksWithEasyModeOnOrInAnIgnoredLevel) {
    for (const bool easy : {true, false}) {
        MenuRig g;
        g.level();
        if (easy)
            PauseMenu::setEasyMode(true);
        else
            checker(g).ignore = true;
        // Both triggers are tried, a death and more than a minute of play, so neither can get past
        // the setting.
        HeartsManager::OnDie.raise();
        g.seconds(65);
        EXPECT_FALSE(shown(g, "AskEasyMode")) << (easy ? "easy mode on" : "ignore");
        // The count itself stands still, so the question is not merely held back with its time
        // already run up.
        EXPECT_LT(checker(g).levelTime, 0.1f) << "only the frame of the level's start";
    }
}

TEST(PauseMenuActivityChecker, ANoIsStoredAndNoLaterLevelAsks) {
    MenuRig g;
    g.level();
    g.seconds(61);
    press(g, "AskEasyMode", "No");
    EXPECT_FALSE(shown(g, "AskEasyMode"));
    EXPECT_FALSE(shown(g, "PausePanel"));
    EXPECT_TRUE(PauseMenuActivityChecker::WasAskedToChangeMode());
    // The same map under the next build index, loaded in the same rig so that the stored answer
    // carries over.
    g.level(SceneManager::kFirstLevel + 1);
    HeartsManager::OnDie.raise();
    g.seconds(65);
    EXPECT_FALSE(shown(g, "AskEasyMode"));
}

TEST(PauseMenuActivityChecker, AYesOpensThePausePanelAndTheFingerGoesWithTheToggle) {
    MenuRig g;
    g.level();
    HeartsManager::OnDie.raise();
    g.frames(2);
    ASSERT_TRUE(shown(g, "AskEasyMode"));
    press(g, "AskEasyMode", "Yes");
    EXPECT_FALSE(shown(g, "AskEasyMode"));
    EXPECT_TRUE(shown(g, "PausePanel"));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(shown(g, "TrajectoryFinger"));
    EXPECT_EQ(g.prefs().getInt(PrefsKeys::WasAskedToChangeMode), 1);
    // The toggle does not switch the mode at once: it brings up a confirmation.
    press(g, "PausePanel", "EasyModeToggle");
    EXPECT_FALSE(shown(g, "TrajectoryFinger"));
    EXPECT_TRUE(shown(g, "ConfirmEasyMode"));
}

TEST(PauseMenu, LosingTheFocusPausesAndComingBackStaysPaused) {
    for (const bool background : {false, true}) {
        MenuRig g;
        PauseMenu& m = g.level();
        g.frames(5);
        // The two broadcasts have opposite senses: pause true and focus false both mean the player
        // has gone.
        if (background)
            g.engine().broadcastPause(true);
        else
            g.engine().broadcastFocus(false);
        EXPECT_TRUE(shown(g, "PausePanel"));
        EXPECT_EQ(Time::timeScale(), 0);
        EXPECT_EQ(MenuRig::param("MusicLowPass"), 3000);
        EXPECT_EQ(MenuRig::param("GameplaySFXVolume"), -80);
        if (background)
            g.engine().broadcastPause(false);
        else
            g.engine().broadcastFocus(true);
        g.frames(3);
        EXPECT_TRUE(shown(g, "PausePanel")) << "the player resumes";
        g.engine().broadcastFocus(false); // a second loss leaves the open panel open
        EXPECT_TRUE(shown(g, "PausePanel"));
        // One toggle is enough to resume, so the second loss neither closed the panel nor stacked
        // another pause.
        m.toggle_Pause();
        EXPECT_EQ(Time::timeScale(), 1);
    }
}

TEST(PauseMenu, LosingTheFocusUnderAnotherPanelChangesNothing) {
    MenuRig g;
    g.level();
    g.object("LosePanel").setActive(true);
    g.engine().broadcastFocus(false);
    EXPECT_FALSE(shown(g, "PausePanel"));
}

} // namespace bq
