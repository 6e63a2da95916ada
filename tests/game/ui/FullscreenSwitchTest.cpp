/*
 * Checks the fullscreen switch of the settings panel through real clicks in a menu rig. One test
 * follows the stored preference in both directions: a click writes it, and a change made elsewhere
 * moves the switch and its on/off text. The other measures the label and the state text in each
 * available language against the boxes they are drawn in. Both open the panel first, since the
 * controls are read from it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/ui/MenuRig.hpp"
#include "game/ui/SwitchLook.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextCache.hpp"

namespace bq {
namespace {
using test::MenuRig;

// In reference units from the top left; the settings box is centred on (960, 540).
constexpr float kSettingsX = 285, kSettingsY = 900;
// The switch lies 635 right of the box's centre and 250 above it, at (1595, 290).
constexpr float kFullscreenX = 960 + 635, kFullscreenY = 540 - 250;

void openSettings(MenuRig& g) {
    g.seconds(1);
    g.click(kSettingsX, kSettingsY);
    g.frames(2);
}

// Reads the look the player sees, not the preference, so the tests can tell when the two disagree.
bool switchOn(MenuRig& g) { return g.object("FullscreenToggle").getComponent<SwitchLook>()->isOn(); }
std::string state(MenuRig& g) { return g.object("FullscreenState").getComponent<Text>()->text; }
} // namespace

TEST(SettingPanel, TheFullscreenSwitchKeepsTheWindowsPreference) {
    MenuRig g;
    openSettings(g);
    const std::string on = LocalizationSettings::getString("Menu", "on");
    const std::string off = LocalizationSettings::getString("Menu", "off");
    EXPECT_EQ(g.object("FullscreenLabel").getComponent<Text>()->text, "Fullscreen");
    EXPECT_FALSE(switchOn(g)) << "windowed until the player asks";
    EXPECT_EQ(state(g), off);

    g.click(kFullscreenX, kFullscreenY);
    g.frames(1);
    EXPECT_EQ(g.prefs().getInt(RenderSystem::kFullscreenKey, 0), 1);
    EXPECT_TRUE(switchOn(g));
    EXPECT_EQ(state(g), on);

    // F11 flips the same preference while the panel is up: the switch follows.
    RenderSystem::setFullscreen(false);
    g.frames(2);
    EXPECT_FALSE(switchOn(g));
    EXPECT_EQ(state(g), off);

    // A stored choice shows when the panel opens again.
    g.prefs().setInt(RenderSystem::kFullscreenKey, 1);
    // The panel is hidden directly and opened by a click, so the switch has to pick up the stored
    // 1 on opening.
    g.object("SettingsPanel").setActive(false);
    g.click(kSettingsX, kSettingsY);
    g.frames(2);
    EXPECT_TRUE(switchOn(g));
    EXPECT_EQ(state(g), on);
}

// The label and its state keep nine tenths of their authored size in every language.
TEST(SettingPanel, TheFullscreenLabelsHaveRoomInEveryLocale) {
    MenuRig g;
    openSettings(g);
    for (const Locale& locale : LocalizationSettings::availableLocales()) {
        LocalizationSettings::setSelectedLocale(locale.code);
        g.frames(1);
        for (const char* name : {"FullscreenLabel", "FullscreenState"}) {
            const Text& label = *g.object(name).getComponent<Text>();
            const UiRect r = label.gameObject().getComponent<RectTransform>()->canvasRect();
            int w = 0, h = 0;
            // A font size of 40, for example, is measured at lround(36.0) = 36.
            const int size = static_cast<int>(std::lround(0.9f * label.fontSize));
            ASSERT_TRUE(TextCache::instance().measure(label.text, size, w, h));
            EXPECT_LE(static_cast<float>(w), r.w) << locale.code << " " << name << " \"" << label.text << "\"";
            EXPECT_LE(static_cast<float>(h), r.h) << locale.code << " " << name;
        }
    }
    // The chosen locale is shared state, so English is put back for the tests that run after this
    // one.
    LocalizationSettings::setSelectedLocale("en");
}

} // namespace bq
