/*
 * Works the start scene's settings panel through clicks at fixed positions, and at times through
 * direct calls, then reads the outcome from labels, preferences, locale settings, cloud service,
 * mixer and log. Settings owns the menu rig and lets the start-up pass in its constructor; open()
 * has to come before a click on a control inside the panel. Locale and service state sits behind
 * static calls, so the device-language and signed-out tests change it first and then load the
 * scene or open the panel that reads it.
 */
#include <gtest/gtest.h>

#include "game/common/PrefsKeys.hpp"
#include "game/ui/MenuRig.hpp"
#include "game/ui/SettingPanel.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/services/CloudGameService.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiTestSupport.hpp"

namespace bq {
namespace {
using test::MenuRig;

// Settings controls in reference units from the top left: the box is centred on (960, 540).
constexpr float kSettingsX = 285, kSettingsY = 900;
constexpr float kSoundX = 1210, kSoundY = 185;
constexpr float kMusicX = 1210, kMusicY = 290;
constexpr float kLanguageX = 1040, kLanguageY = 500;
constexpr float kApplyX = 1405, kApplyY = 500;
constexpr float kCloudX = 960, kCloudY = 615;
// The yes button of both cloud questions and of the link popup, which all have it at this spot.
constexpr float kDialogYesX = 760, kDialogYesY = 670;

// The start scene with its start-up over (signed in, the settings panel back in its place).
struct Settings {
    // A stored value of -1 writes no key, so reading the preference with a default of -1 gives
    // back the same number the test passed in.
    explicit Settings(int stored = -1) {
        if (stored != -1) g.prefs().setInt(PrefsKeys::languageIndex, stored);
        g.seconds(1);
    }
    // Looked up on each call, because the device-language test loads the scene again between uses
    // and a kept reference would point into the old one.
    SettingPanel& panel() { return *g.engine().findObjectOfType<SettingPanel>(true); }
    std::string shownName() { return panel().languageText->text; }
    bool shown(const char* name) { return g.object(name).activeInHierarchy(); }
    void open() {
        g.click(kSettingsX, kSettingsY);
        g.frames(2);
    }
    // Hides the panel directly, without apply, so the click that follows shows what the panel
    // reads afresh on opening.
    void reopen() {
        g.object("SettingsPanel").setActive(false);
        open();
    }
    MenuRig g;
};

const std::string& nameAt(int i) { return LocalizationSettings::availableLocales()[i].name; }
} // namespace

TEST(SettingPanel, TheLanguageCycleSkipsFiveAndOnlyAnAppliedChoiceStays) {
    Settings s;
    s.open();
    ASSERT_TRUE(s.shown("SettingsPanel"));
    const int count = static_cast<int>(LocalizationSettings::availableLocales().size());
    ASSERT_GE(count, 7);
    // Starting at 3 puts the skipped index on the second press: with 7 locales the presses give 4,
    // 6, 0. Reaching 0 takes count - 4 presses, so the loop's limit of count - 1 matters only if
    // the cycle never comes round.
    s.panel().languageIndex = 3;
    std::vector<int> seen;
    for (int i = 0; i < count - 1; ++i) {
        s.g.click(kLanguageX, kLanguageY);
        seen.push_back(s.panel().languageIndex);
        if (seen.back() == 0) break;
    }
    std::vector<int> expected{4};
    for (int i = 6; i < count; ++i)
        expected.push_back(i);
    expected.push_back(0);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(s.shownName(), nameAt(0));
    EXPECT_EQ(s.g.prefs().getInt(PrefsKeys::languageIndex, -1), -1) << "nothing is saved before apply";

    s.g.click(kLanguageX, kLanguageY); // 1
    s.g.click(kApplyX, kApplyY);
    EXPECT_EQ(s.g.prefs().getInt(PrefsKeys::languageIndex), 1);
    EXPECT_EQ(LocalizationSettings::selectedIndex(), 1);

    s.g.click(kLanguageX, kLanguageY); // 2, shown but not applied
    EXPECT_EQ(s.shownName(), nameAt(2));
    // Index 2 was never applied, so opening again has to fall back to the applied 1 in the index,
    // the label and the selected locale alike.
    s.reopen();
    EXPECT_EQ(s.panel().languageIndex, 1);
    EXPECT_EQ(s.shownName(), nameAt(1));
    EXPECT_EQ(LocalizationSettings::selectedIndex(), 1);
}

TEST(SettingPanel, WithFewerThanSevenLocalesTheStepFromFourGoesBackToTheStart) {
    Settings s;
    s.open();
    test::TempDir dir;
    test::writeFile(dir.path(), "locales.json", R"({"locales": ["en", "de", "fr", "es", "it", "ru"]})");
    // For "en" the pieces join to {"name": "enX", "tables": {}}; the added X tells these names
    // from those of the shipped locales.
    for (const char* code : {"en", "de", "fr", "es", "it", "ru"})
        test::writeFile(dir.path(), std::string(code) + ".json",
                        R"({"name": ")" + std::string(code) + R"(X", "tables": {}})");
    LocalizationSettings::setStringsDirectory(dir.path());
    // Six locales have indices 0 to 5. The step from 4 skips 5 and would land on 6, past the end,
    // so it wraps to 0; the step from 5 would also reach 6 and wraps too.
    s.panel().languageIndex = 4;
    s.panel().LanguageClick();
    EXPECT_EQ(s.panel().languageIndex, 0);
    EXPECT_EQ(s.shownName(), "enX");
    s.panel().languageIndex = 5;
    s.panel().LanguageClick();
    EXPECT_EQ(s.panel().languageIndex, 0);
}

// The first run takes the device's language; a language the player applied wins over it.
TEST(SettingPanel, TheDeviceLanguageChoosesUntilTheStoredIndexDoes) {
    // An exact match comes first (pt-BR), then the bare language (pt-PT gives pt), then English
    // (ja-JP). A stored 6 beats the German device, while a stored 99 is outside the list, so it is
    // logged and the device's language decides.
    const struct {
        const char* device; // "" for a language the platform does not identify
        int stored;
        const char* selected;
    } cases[] = {
        {"", -1, "en"},     {"de-DE", -1, "de"}, {"pt-BR", -1, "pt-BR"}, {"pt-PT", -1, "pt"},
        {"de-DE", 6, "ru"}, {"ja-JP", -1, "en"}, {"de-DE", 99, "de"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " stored " + std::to_string(c.stored));
        Settings s(c.stored);
        if (*c.device)
            LocalizationSettings::setSystemLocaleOverride(c.device);
        else
            LocalizationSettings::setSystemLanguageOverride(SystemLanguage::Unknown);
        test::LogCapture log;
        // The constructor's start-up ran before the override was set, so the scene is loaded once
        // more to choose the language under it. The log capture begins just before and holds this
        // load's messages.
        s.g.engine().loadSceneNow(SceneManager::kStartScene);
        s.g.seconds(1);
        EXPECT_EQ(LocalizationSettings::selectedLocale().code, c.selected);
        const int index = LocalizationSettings::indexOf(c.selected);
        EXPECT_EQ(s.panel().languageIndex, index);
        EXPECT_EQ(s.shownName(), nameAt(index));
        EXPECT_EQ(s.g.prefs().getInt(PrefsKeys::languageIndex, -1), c.stored) << "the panel stores nothing by itself";
        EXPECT_EQ(log.contains("names no locale"), c.stored == 99);
        EXPECT_EQ(s.g.engine().report()["langueIndex"], index);
    }
}

TEST(SettingPanel, TheCloudPanelsFollowTheSignInAndSavingStates) {
    Settings s;
    ASSERT_TRUE(Services::cloud().isSignedIn());
    s.open();
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(s.panel().cloudSaveText->color, (Color{255, 255, 255, 255}));
    EXPECT_EQ(s.panel().cloudIcon->sprite, "cloudSignedIn");
    // One control asks either question, depending on whether saving is on. A yes has to change the
    // service's setting and GameRemote::canSaveData together, so both are checked after each
    // answer.
    s.g.click(kCloudX, kCloudY);
    ASSERT_TRUE(s.shown("CloudOffPanel")) << "saving is on: the panel offers to switch it off";
    s.g.click(kDialogYesX, kDialogYesY);
    EXPECT_FALSE(s.shown("CloudOffPanel"));
    EXPECT_FALSE(Services::cloud().isCloudSavingEnabled());
    EXPECT_FALSE(GameRemote::canSaveData);
    s.g.click(kCloudX, kCloudY);
    ASSERT_TRUE(s.shown("CloudOnPanel"));
    s.g.click(kDialogYesX, kDialogYesY);
    EXPECT_TRUE(Services::cloud().isCloudSavingEnabled());
    EXPECT_TRUE(GameRemote::canSaveData);
}

TEST(SettingPanel, SignedOutTheCloudLabelIsDarkAndThePanelSignsIn) {
    Settings s;
    Services::setCloud(nullptr); // a fresh service that has not signed in
    ASSERT_FALSE(Services::cloud().isSignedIn());
    s.open();
    EXPECT_EQ(s.panel().cloudSaveText->color, (Color{0, 0, 0, 255}));
    EXPECT_EQ(s.panel().cloudIcon->sprite, "cloudSignedOut");
    s.g.click(kCloudX, kCloudY);
    ASSERT_TRUE(s.shown("CloudOnPanel"));
    s.g.click(kDialogYesX, kDialogYesY);
    // Signing in is given a second to finish; the panel is then reopened, since opening it picks
    // the icon from the sign-in state.
    s.g.seconds(1);
    EXPECT_TRUE(Services::cloud().isSignedIn());
    s.reopen();
    EXPECT_EQ(s.panel().cloudIcon->sprite, "cloudSignedIn");
}

TEST(SettingPanel, ALinkOpensOnlyAfterItsConfirmation) {
    const struct {
        int index;
        const char* address; // "" for none
    } cases[] = {{0, "mailto:support@bonquil.example"},
                 {1, "https://bonquil.example/terms"},
                 {2, "https://bonquil.example/privacy"},
                 {3, "https://bonquil.example"},
                 {7, ""}};
    Settings s;
    s.open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // A new capture for each case, so an address logged by an earlier one cannot satisfy this
        // one.
        test::LogCapture log;
        s.panel().ClickItemLink(c.index);
        EXPECT_TRUE(s.shown("LinkPopup"));
        EXPECT_FALSE(log.contains("open address"));
        s.g.click(kDialogYesX, kDialogYesY);
        EXPECT_FALSE(s.shown("LinkPopup"));
        const bool opens = *c.address != '\0';
        // With an address the whole line must be logged. For index 7, which has none, the search
        // is for the bare prefix, so opening anything at all would fail the test.
        EXPECT_EQ(log.contains(opens ? std::string("open address: ") + c.address : "open address"), opens);
    }
}

TEST(SettingPanel, TheSwitchesMoveTheMixerAndGreyTheirLabels) {
    Settings s;
    s.open();
    s.g.click(kSoundX, kSoundY);
    // A snapshot stands for both switches at once, so each click must carry the other's state
    // along: sound off with music on, then both off, then sound on with music still off.
    EXPECT_FALSE(s.panel().SFXisOn());
    EXPECT_EQ(AudioMixer::current().currentSnapshot(), "SFXDisbldMusicEnbld");
    s.g.click(kMusicX, kMusicY);
    EXPECT_EQ(AudioMixer::current().currentSnapshot(), "SFXDisbldMusicDisbld");
    EXPECT_EQ(s.g.prefs().getString(PrefsKeys::MUSIC_State), PrefsKeys::Off);
    EXPECT_EQ(s.panel().music->color, (Color{60, 60, 60, 255}));
    EXPECT_EQ(s.panel().music->text, LocalizationSettings::getString("Menu", "off"));
    s.g.click(kSoundX, kSoundY);
    EXPECT_EQ(AudioMixer::current().currentSnapshot(), "SFXEnbldMusicDisbld");
    EXPECT_EQ(s.panel().sfx->color, (Color{255, 255, 255, 255}));
    EXPECT_EQ(s.panel().versionText->text, BONQUIL_VERSION);
}

} // namespace bq
