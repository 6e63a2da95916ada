#include <gtest/gtest.h>

#include "game/audio/AudioSourceController.hpp"
#include "game/ui/PauseMenu.hpp"
#include <cstdlib>

#include "game/services/GameRemote.hpp"
#include "game/ui/GameEnding.hpp"
#include "game/ui/MenuRig.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/services/HouseAdNetwork.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/OffscreenTarget.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

namespace {
using test::MenuRig;

// The pause panel's controls, in reference units from the top left.
constexpr float kPauseX = 1830, kPauseY = 90;
constexpr float kSoundX = 1180, kSoundY = 340;
constexpr float kMusicX = 1180, kMusicY = 470;

bool shown(const Handle<SceneObject>& h) { return h && h->activeSelf(); }

// Asks for the easy-mode video and watches it to the end (or closes it after a few seconds).
void watchEasyModeVideo(MenuRig& g, PauseMenu& m, bool toTheEnd = true) {
    GameRemote::Instance().dataRemote.canShowAds = true;
    g.seconds(1); // the advert service has its videos loaded
    m.ConfirmTrajectory_Yes();
    auto& house = static_cast<HouseAdNetwork&>(Services::ads());
    ASSERT_TRUE(house.showing());
    g.seconds(toTheEnd ? HouseAdNetwork::kRewardedSeconds + 1 : 3);
    house.pressClose();
    g.frames(1);
}
} // namespace

TEST(PauseMenu, PausingLowersTheMusicAndMutesGameplayAndResumingPutsThemBack) {
    MenuRig g;
    PauseMenu& m = g.level();
    g.click(kPauseX, kPauseY);
    EXPECT_TRUE(shown(m.pauseUI));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(Ball::canMove);
    EXPECT_EQ(MenuRig::param("MusicLowPass"), 3000);
    EXPECT_EQ(MenuRig::param("GameplaySFXVolume"), -80);
    EXPECT_EQ(g.menus()["panels"], nlohmann::json::array({"pauseUI"}));

    g.click(660, 810); // resume
    EXPECT_FALSE(shown(m.pauseUI));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(Ball::canMove);
    EXPECT_EQ(MenuRig::param("MusicLowPass"), 22000);
    EXPECT_EQ(MenuRig::param("GameplaySFXVolume"), 0);
}

// Escape, or Android's Back: pauses and resumes as the control does, closes a confirmation first,
// and leaves the panels that ask for a choice alone.
TEST(PauseMenu, TheBackActionTogglesThePausePanelAndClosesConfirmations) {
    MenuRig g;
    PauseMenu& m = g.level();
    const auto back = [&] {
        Input::beginFrame();
        Input::pressBack();
        g.frames(1);
        Input::beginFrame();
    };
    back();
    EXPECT_TRUE(shown(m.pauseUI));
    EXPECT_EQ(Time::timeScale(), 0);
    m.restart();
    back();
    EXPECT_FALSE(shown(m.retryUI));
    EXPECT_TRUE(shown(m.pauseUI)) << "only the confirmation closes";
    back();
    EXPECT_FALSE(shown(m.pauseUI));
    EXPECT_EQ(Time::timeScale(), 1);
    m.losePanel->setActive(true);
    back();
    EXPECT_FALSE(shown(m.pauseUI)) << "the lose panel keeps its choices";
}

// The labels follow the player's language: each switch says its state in the locale, the easy
// mode label too, and the panel draws (BONQUIL_UI_SHOTS=DIR keeps the pictures).
TEST(PauseMenu, TheLabelsSpeakEveryLocale) {
    for (const char* code : {"en", "de", "ru", "tr"}) {
        SCOPED_TRACE(code);
        MenuRig g;
        ASSERT_TRUE(LocalizationSettings::setSelectedLocale(std::string(code)));
        PauseMenu& m = g.level();
        g.click(kPauseX, kPauseY);
        g.click(kSoundX, kSoundY);
        g.frames(1);
        EXPECT_EQ(m.sfx->getText(), LocalizationSettings::getString("Menu", "off"));
        EXPECT_EQ(m.music->getText(), LocalizationSettings::getString("Menu", "on"));
        EXPECT_EQ(m.easyMode->getText(), LocalizationSettings::getString("Menu", "easyModeOff"));
        if (std::string(code) != "en") {
            EXPECT_NE(m.sfx->getText(), "OFF");
        }
        g.seconds(0.5f); // the level's opening cover has faded, the game paused or not
        OffscreenTarget target(1280, 720);
        target.clear({0, 0, 0, 255});
        target.drawOverlays();
        if (const char* dir = std::getenv("BONQUIL_UI_SHOTS"))
            target.savePng(std::filesystem::path(dir) / (std::string("pause_") + code + ".png"));
        const Color panel = target.pixel(640, 700 * 2 / 3);
        EXPECT_GT(target.countDifferent(700, 200, 200, 50, panel), 100) << "the sound label is drawn";
    }
}

TEST(PauseMenu, WhileTheExtraHeartConfirmationIsOpenThePauseControlDoesNothing) {
    MenuRig g;
    PauseMenu& m = g.level();
    m.tutorialTrajectoryFinger->setActive(true);
    m.OpenConfirmHeart();
    EXPECT_FALSE(PauseMenu::canPause);
    m.toggle_Pause();
    EXPECT_FALSE(shown(m.pauseUI));
    EXPECT_TRUE(shown(m.tutorialTrajectoryFinger)) << "not even the finger is hidden";
    m.CloseConfirmHeart();
    EXPECT_TRUE(PauseMenu::canPause);
    EXPECT_EQ(Time::timeScale(), 1);
    m.toggle_Pause();
    EXPECT_TRUE(shown(m.pauseUI));
    EXPECT_FALSE(shown(m.tutorialTrajectoryFinger));
}

// Each switch pressed from the pause panel: the snapshot of both states, the copy of the state,
// the label's string and colour.
TEST(PauseMenu, TheSwitchesMoveTheMixerToTheSnapshotOfBothStates) {
    struct Step {
        bool sound; // else music
        const char* snapshot;
        bool sfxOn, musicOn;
    };
    const Step steps[] = {{false, "SFXEnbldMusicDisbld", true, false},
                          {true, "SFXDisbldMusicDisbld", false, false},
                          {false, "SFXDisbldMusicEnbld", false, true},
                          {true, "SFXEnbldMusicEnbld", true, true}};
    MenuRig g;
    PauseMenu& m = g.level();
    g.click(kPauseX, kPauseY);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.snapshot);
        if (s.sound)
            g.click(kSoundX, kSoundY);
        else
            g.click(kMusicX, kMusicY);
        g.frames(1);
        EXPECT_EQ(g.menus()["snapshot"], s.snapshot);
        EXPECT_EQ(m.SFXisOn, s.sfxOn);
        EXPECT_EQ(m.MusicIsOn, s.musicOn);
        EXPECT_EQ(g.prefs().getString("SFX_State", "ON"), s.sfxOn ? "ON" : "OFF");
        EXPECT_EQ(g.prefs().getString("MUSIC_State", "ON"), s.musicOn ? "ON" : "OFF");
        EXPECT_EQ(m.sfx->getText(), s.sfxOn ? "ON" : "OFF");
        EXPECT_EQ(m.music->getText(), s.musicOn ? "ON" : "OFF");
        EXPECT_EQ(m.sfx->color, s.sfxOn ? Color(255, 255, 255, 255) : Color(60, 60, 60, 255));
        EXPECT_EQ(m.music->color, s.musicOn ? Color(255, 255, 255, 255) : Color(60, 60, 60, 255));
    }
    EXPECT_TRUE(shown(m.pauseUI)) << "the switches leave the panel up";
}

// Turning sound on asks the ball to start its stretch loop again: still one loop after many turns.
TEST(PauseMenu, TheSoundSwitchLeavesOneStretchLoopPlaying) {
    MenuRig g;
    g.level();
    const auto loops = [&] {
        int n = 0;
        for (AudioSourceController* c : g.engine().findObjectsOfType<AudioSourceController>())
            if (AudioSource* s = c->source(); s && s->loop && s->isPlaying()) ++n;
        return n;
    };
    g.frames(2);
    ASSERT_EQ(loops(), 1);
    g.click(kPauseX, kPauseY);
    for (int i = 0; i < 6; ++i)
        g.click(kSoundX, kSoundY);
    g.frames(2);
    EXPECT_EQ(loops(), 1);
}

TEST(PauseMenu, EasyModeSurvivesOnlyARetryFromThePausePanel) {
    MenuRig g;
    PauseMenu& first = g.level();
    EXPECT_FALSE(PauseMenu::EasyMode());
    first.toggle_TrajectoryMode();
    EXPECT_TRUE(shown(first.confirmEasyModeUI)) << "turning it on costs a video";
    EXPECT_FALSE(PauseMenu::EasyMode());
    watchEasyModeVideo(g, first);
    EXPECT_TRUE(PauseMenu::EasyMode());
    EXPECT_FALSE(shown(first.confirmEasyModeUI));
    EXPECT_EQ(first.easyMode->getText(), "Easy mode: ON");
    g.seconds(0.6f);
    EXPECT_EQ(g.object("ToastText").getComponent<Text>()->getText(), "Easy mode activated for this level");

    first.yesRetry();
    g.frames(2);
    EXPECT_TRUE(PauseMenu::EasyMode()) << "a retry keeps it";
    EXPECT_EQ(g.menu().easyMode->getText(), "Easy mode: ON");

    g.level(); // entering the level again starts it with the authored default
    EXPECT_FALSE(PauseMenu::EasyMode());

    watchEasyModeVideo(g, g.menu());
    ASSERT_TRUE(PauseMenu::EasyMode());
    g.menu().toggle_TrajectoryMode(); // turning it off is free and immediate
    EXPECT_FALSE(PauseMenu::EasyMode());
    EXPECT_FALSE(shown(g.menu().confirmEasyModeUI));
    g.menu().yesRetry();
    g.frames(2);
    EXPECT_FALSE(PauseMenu::EasyMode());
}

TEST(PauseMenu, AVideoThatDoesNotPayOutChangesNothing) {
    MenuRig g;
    PauseMenu& m = g.level();
    m.toggle_TrajectoryMode();
    watchEasyModeVideo(g, m, false);
    EXPECT_FALSE(PauseMenu::EasyMode());
    EXPECT_TRUE(shown(m.confirmEasyModeUI));
}

// Level numbers are build index - 1; with every counter at 5, retry and next offer the advert
// from level 5 on, home and quit from level 5 on too ("at least").
TEST(PauseMenu, InterstitialsComeFromTheRemoteCountersLevelOn) {
    struct Case {
        int level;
        bool offered;
    };
    for (const Case c : {Case{4, false}, Case{5, true}, Case{6, true}}) {
        SCOPED_TRACE(c.level);
        for (int op = 0; op < 4; ++op) {
            MenuRig g;
            PauseMenu& m = g.level(c.level + 1);
            DataRemote& remote = GameRemote::Instance().dataRemote;
            remote.canShowAdsRetryPause = remote.canShowAdsNext = remote.canShowAdsHome = 5;
            test::LogCapture log;
            if (op == 0) m.yesRetry();
            if (op == 1) m.next(Handle<SceneObject>(g.object("Next")));
            if (op == 2) m.HomeWin();
            if (op == 3) m.QuitEvent();
            EXPECT_EQ(log.contains("an interstitial is offered"), c.offered) << "operation " << op;
            g.frames(1);
            if (op == 0) {
                EXPECT_EQ(g.scene().buildIndex(), c.level + 1) << "the level is reloaded";
            }
            if (op == 1) {
                EXPECT_EQ(g.scene().buildIndex(), c.level + 2) << "the next level is loaded";
            }
        }
    }
}

TEST(PauseMenu, NextTakesOnePressAndAfterTheLastLevelLeadsToTheLevelSelection) {
    // The last of the build list (after the last level made so far, see EndOfLevelPanelsTest).
    struct Case {
        int reached, buildIndex, page;
    };
    for (const Case& c : {Case{84, 85, 2}}) {
        const int buildIndex = c.buildIndex, page = c.page;
        SCOPED_TRACE(buildIndex);
        MenuRig g(c.reached);
        ASSERT_FALSE(SceneManager::isMade(buildIndex));
        g.level(buildIndex);
        SceneObject& next = g.object("Next");
        g.object("LevelWinPanel").setActive(true);
        next.getComponent<Button>()->press();
        EXPECT_FALSE(next.getComponent<Button>()->isInteractable()) << "a second press is impossible";
        g.frames(2);
        EXPECT_EQ(g.scene().name(), "Ending") << "the last level's win ends the game first";
        g.seconds(g.engine().findObjectOfType<GameEnding>()->duration + 0.5f);
        EXPECT_EQ(g.scene().buildIndex(), SceneManager::kLevelSelection);
        EXPECT_EQ(g.menus()["page"], page) << "on the page of the level to play next";
    }
}

TEST(PauseMenu, RatingAnswersAreStored) {
    MenuRig g;
    PauseMenu& m = g.level();
    m.rateUI->setActive(true);
    g.prefs().deleteKey("SessionCount"); // the start scene counted this run
    m.RateNo();
    EXPECT_EQ(g.prefs().getInt("HasDenyRate", -1), 0) << "no saved session count stores 0";
    EXPECT_FALSE(shown(m.rateUI));
    g.prefs().setInt("SessionCount", 7);
    m.RateNo();
    EXPECT_EQ(g.prefs().getInt("HasDenyRate", -1), 7);
    m.Rateyes();
    EXPECT_EQ(g.prefs().getInt("HasRate", 0), 1);
}

TEST(PauseMenu, TheEasyModeEventsReachTheirListeners) {
    MenuRig g;
    PauseMenu& m = g.level();
    // Without the level's easy-mode offer, whose yes opens the pause panel again.
    g.object("EasyModeOffer").destroy();
    g.frames(1);
    int toggles = 0;
    std::vector<bool> answers;
    const int a = PauseMenu::OnTrajectoryToggleClick.subscribe([&] { ++toggles; });
    const int b = PauseMenu::OnTrajectoryAnswer.subscribe([&](bool yes) { answers.push_back(yes); });
    m.toggle_TrajectoryMode();
    Time::setTimeScale(0);
    PauseMenu::canPause = false;
    m.Trajectory_Yes();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(PauseMenu::canPause);
    m.Trajectory_No();
    PauseMenu::OnTrajectoryToggleClick.unsubscribe(a);
    PauseMenu::OnTrajectoryAnswer.unsubscribe(b);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

} // namespace bq
