/*
 * Clicks the start scene's controls at fixed positions and checks the panels, counters, shared
 * text, links and sounds that follow. Each test that clicks first waits a second, because the
 * scene begins by keeping the settings panel active off screen for half a second. Results are read
 * from the scene by object name, from the preferences, from captured log lines, and from static
 * records such as the last shared text and the count of sounds handed out.
 */
#include <gtest/gtest.h>

#include "game/audio/AudioPoolManager.hpp"
#include "game/audio/AudioSourceController.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/ui/MainMenuButtons.hpp"
#include "game/ui/MenuRig.hpp"
#include "game/ui/Stats.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace bq {
namespace {
using test::MenuRig;

// The row of main menu controls, in reference units from the top left.
constexpr float kRowY = 900;
// The controls stand 270 units apart, and the settings control, clicked at 285 further down,
// continues the row to the left. The positions have to follow the scene's layout, or the clicks
// miss.
constexpr float kStatsX = 555, kAchievementsX = 825, kShareX = 1095, kCommunityX = 1365, kNewsX = 1635;
constexpr float kDialogYesX = 760, kDialogYesY = 670;

// Asks for the whole hierarchy, so a panel that is switched on under a closed parent does not
// count as shown.
bool shown(MenuRig& g, const char* name) { return g.object(name).activeInHierarchy(); }
std::string value(MenuRig& g, const char* name) { return g.object(name).getComponent<Text>()->text; }
} // namespace

TEST(StartScene, TheSettingsPanelIsShownOffScreenForHalfASecondAndSetsTheLanguage) {
    MenuRig g;
    SceneObject& panel = g.object("SettingsPanel");
    auto* rect = panel.getComponent<RectTransform>();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(rect->anchoredPosition.x, 10000);
    EXPECT_EQ(LocalizationSettings::selectedLocale().code, "en");
    // The index is saved before the reload because the language is applied while the scene starts.
    // The checks fall on both sides of the half second: at 0.4 s the panel is still active, at 0.6
    // s it is closed and back at the origin.
    g.prefs().setInt(PrefsKeys::languageIndex, 1);
    g.engine().loadSceneNow(SceneManager::kStartScene);
    g.seconds(0.4f);
    // Looked up again by name, since `panel` and `rect` belong to the scene that was loaded
    // before.
    EXPECT_TRUE(g.object("SettingsPanel").activeSelf());
    EXPECT_EQ(LocalizationSettings::selectedLocale().code, "de") << "the applied language, at every start";
    g.seconds(0.2f);
    EXPECT_FALSE(g.object("SettingsPanel").activeSelf());
    EXPECT_EQ(g.object("SettingsPanel").getComponent<RectTransform>()->anchoredPosition, (Vec2{0, 0}));
}

TEST(Stats, TheScreenShowsTheCountersAndClearingKeepsTheLevelReached) {
    MenuRig g;
    g.seconds(1);
    g.click(kStatsX, kRowY);
    ASSERT_TRUE(shown(g, "StatsPanel"));
    for (const char* v : {"JumpsValue", "DeathsValue", "HeartsLostValue", "BirdsValue", "CheckpointsValue",
                          "LevelsCompletedValue", "CloudLandingsValue"})
        EXPECT_EQ(value(g, v), "0") << v;

    const std::pair<const char*, const char*> saved[] = {{PrefsKeys::JumpCount, "JumpsValue"},
                                                         {PrefsKeys::DiedCount, "DeathsValue"},
                                                         {PrefsKeys::BrokeHeartCount, "HeartsLostValue"},
                                                         {PrefsKeys::BirdsCollected, "BirdsValue"},
                                                         {PrefsKeys::CheckpointCount, "CheckpointsValue"},
                                                         {PrefsKeys::levelReached, "LevelsCompletedValue"},
                                                         {PrefsKeys::CloudLandOn, "CloudLandingsValue"}};
    // Each counter gets a different number, 11 to 17 in list order, so two labels that were
    // swapped would show up.
    int n = 11;
    for (const auto& [key, text] : saved)
        g.prefs().setInt(key, n++);
    g.prefs().setInt(PrefsKeys::TotalFallLength, 250);
    // Closed and clicked open again, so that the values are read from a fresh opening.
    g.object("StatsPanel").setActive(false);
    g.click(kStatsX, kRowY);
    n = 11;
    for (const auto& [key, text] : saved)
        EXPECT_EQ(value(g, text), std::to_string(n++)) << key;
    EXPECT_EQ(g.engine().report()["stats"]["JumpCount"], 11);

    g.object("StatsPanel").setActive(false);
    g.object("StatsPanel").getComponent<Stats>()->clearStats = true;
    g.click(kStatsX, kRowY);
    for (const auto& [key, text] : saved) {
        // Wrapped in a string so that the text of the keys is compared and not their addresses.
        if (std::string(key) != PrefsKeys::levelReached) {
            EXPECT_EQ(value(g, text), "0") << key;
        }
    }
    // The reached level is sixth in the list, so it was saved as 11 + 5 = 16 and must survive the
    // clearing.
    EXPECT_EQ(value(g, "LevelsCompletedValue"), "16");
    // No label is checked for this total, so the missing key is what shows that it was cleared.
    EXPECT_FALSE(g.prefs().hasKey(PrefsKeys::TotalFallLength));
    EXPECT_EQ(g.prefs().getString(PrefsKeys::SFX_State, PrefsKeys::On), PrefsKeys::On);
}

TEST(MainMenuButtons, SharingCopiesTheTextWithTheStoreAddressAndSaysSo) {
    MenuRig g;
    g.seconds(1);
    g.click(kShareX, kRowY);
    const auto& shared = Services::lastShared();
    EXPECT_EQ(shared.subject, "Bonquil ");
    EXPECT_EQ(shared.title, "Check out Bonquil https://bonquil.example/store");
    EXPECT_EQ(shared.text, shared.title);
    g.seconds(0.6f);
    EXPECT_TRUE(shown(g, "ToastPanel"));
    EXPECT_EQ(value(g, "ToastText"), LocalizationSettings::getString("MainMenu", "shared"));
}

TEST(MainMenuButtons, ASocialPageOpensAfterItsConfirmation) {
    MenuRig g;
    g.seconds(1);
    for (const auto& [x, address] : {std::pair{kCommunityX, "https://bonquil.example/social/community"},
                                     std::pair{kNewsX, "https://bonquil.example/social/news"}}) {
        // A new capture for each link, so the address found must come from this round's clicks.
        test::LogCapture log;
        g.click(x, kRowY);
        ASSERT_TRUE(shown(g, "SocialLinkPopup"));
        EXPECT_FALSE(log.contains("open address"));
        g.click(kDialogYesX, kDialogYesY);
        EXPECT_FALSE(shown(g, "SocialLinkPopup"));
        EXPECT_TRUE(log.contains(std::string("open address: ") + address));
    }
    // Reloading gives a new component on which no link has been chosen yet.
    g.engine().loadSceneNow(SceneManager::kStartScene);
    g.frames(1);
    test::LogCapture log;
    g.engine().findObjectOfType<MainMenuButtons>()->OpenLink();
    EXPECT_TRUE(log.contains("open address: https://bonquil.example/social/news")) << "no choice opens the second";
}

TEST(MainMenuButtons, TheAchievementsControlShowsTheirPanelOrNamesItsAbsence) {
    MenuRig g;
    g.seconds(1);
    // The test works with or without the panel in the scene. Without it, the click must log the
    // missing name, and a closed panel of that name is then made; either way the last click starts
    // from a closed panel.
    const bool authored = [&] {
        for (const auto& o : g.scene().objects())
            if (o->name() == "AchievementsPanel") return true;
        return false;
    }();
    if (!authored) {
        test::LogCapture log;
        g.click(kAchievementsX, kRowY);
        EXPECT_TRUE(log.contains("\"AchievementsPanel\""));
        g.t().make("AchievementsPanel").setActive(false);
    } else {
        g.object("AchievementsPanel").setActive(false);
    }
    g.click(kAchievementsX, kRowY);
    EXPECT_TRUE(g.object("AchievementsPanel").activeSelf());
}

} // namespace bq

namespace bq {
using test::MenuRig;

TEST(ButtonSoundMenu, TheSettingsPanelIsSilentAtItsStartShowingAndSoundsAtEveryOpening) {
    MenuRig g;
    g.seconds(1);
    // The count is static and keeps running, so each check compares it with a value taken just
    // before.
    std::size_t before = AudioPoolManager::handedOut();
    g.engine().loadSceneNow(SceneManager::kStartScene);
    g.seconds(1);
    EXPECT_EQ(AudioPoolManager::handedOut(), before) << "the off-screen showing is silent";
    for (int opening = 0; opening < 2; ++opening) {
        before = AudioPoolManager::handedOut();
        g.click(285, kRowY);
        ASSERT_TRUE(g.object("SettingsPanel").activeSelf());
        // Exactly one sound for each opening: a second one from the control itself would fail
        // here.
        EXPECT_EQ(AudioPoolManager::handedOut(), before + 1) << opening;
        g.object("SettingsPanel").setActive(false);
    }
    before = AudioPoolManager::handedOut();
    g.click(kShareX, kRowY); // share: a button's own click sound
    EXPECT_EQ(AudioPoolManager::handedOut(), before + 1);
}

} // namespace bq
