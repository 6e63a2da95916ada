/*
 * Checks how the settings panel's switches look and that the reduce-motion choice is stored.
 * look() gathers a toggle's state, knob side, track colour and label into a Switch of copied
 * values, so a look taken before a click can be compared with one taken after it. openSettings()
 * comes first in each test, as the clicks on the switches need the panel up.
 */
#include <gtest/gtest.h>

#include "game/common/PrefsKeys.hpp"
#include "game/ui/MenuRig.hpp"
#include "game/ui/SettingPanel.hpp"
#include "game/ui/SwitchLook.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace bq {
namespace {
using test::MenuRig;

// In reference units from the top left; the settings box is centred on (960, 540).
constexpr float kSettingsX = 285, kSettingsY = 900;
// The switches share one column, so the height alone picks the row.
constexpr float kSwitchX = 1210, kSoundY = 185, kMotionY = 395;

struct Switch {
    bool on;
    bool knobRight; // the knob's centre right of the track's
    Color track;
    std::string label;
};

// Finds the parts among the track's direct children: the knob by its name, the label by its Text
// component. A missing part leaves the zeroed default, false or an empty string.
Switch look(MenuRig& g, const char* toggle) {
    SceneObject& track = g.object(toggle);
    const UiRect t = track.getComponent<RectTransform>()->screenRect();
    Switch s{};
    for (SceneObject* c : track.children()) {
        if (c->name() == "Knob") s.knobRight = c->getComponent<RectTransform>()->screenRect().center().x > t.center().x;
        if (auto* text = c->getComponent<Text>()) s.label = text->text;
    }
    const auto* switchLook = track.getComponent<SwitchLook>();
    if (!switchLook) {
        // ADD_FAILURE records the failure and lets the function go on to return a value; the
        // ASSERT macros return without one and so need a void function.
        ADD_FAILURE() << toggle << " has no SwitchLook";
        return s;
    }
    s.on = switchLook->isOn();
    s.track = track.getComponent<Image>()->color;
    return s;
}

void openSettings(MenuRig& g) {
    g.seconds(1);
    g.click(kSettingsX, kSettingsY);
    g.frames(2);
}
} // namespace

TEST(SettingPanel, TheReduceMotionSwitchStoresThePreferenceTheBallReads) {
    MenuRig g;
    openSettings(g);
    const std::string on = LocalizationSettings::getString("Menu", "on");
    const std::string off = LocalizationSettings::getString("Menu", "off");
    EXPECT_EQ(g.object("MotionLabel").getComponent<Text>()->text, "Reduce motion");
    EXPECT_FALSE(look(g, "MotionToggle").on) << "off until the player asks";

    g.click(kSwitchX, kMotionY);
    // The default passed here is 0 and in the later check 1, the opposite of what is expected, so
    // a key that was never written fails both checks.
    EXPECT_EQ(g.prefs().getInt(PrefsKeys::ReduceMotion, 0), 1);
    EXPECT_TRUE(look(g, "MotionToggle").on);
    EXPECT_EQ(look(g, "MotionToggle").label, on);

    g.click(kSwitchX, kMotionY);
    EXPECT_EQ(g.prefs().getInt(PrefsKeys::ReduceMotion, 1), 0);
    EXPECT_EQ(look(g, "MotionToggle").label, off);

    // A stored choice shows when the panel opens again.
    g.prefs().setInt(PrefsKeys::ReduceMotion, 1);
    // The switch last showed off and the 1 was written straight to the preferences, so it has to
    // come from there.
    g.object("SettingsPanel").setActive(false);
    g.click(kSettingsX, kSettingsY);
    g.frames(1);
    EXPECT_TRUE(look(g, "MotionToggle").on);
}

// Off and on differ in where the knob sits and in the track's colour, not only in the text.
TEST(SettingPanel, ASwitchThatIsOffLooksOff) {
    MenuRig g;
    openSettings(g);
    // Before any click sound is on and reduce motion off, which gives a sample of both looks to
    // compare.
    const Switch soundOn = look(g, "SoundToggle"), motionOff = look(g, "MotionToggle");
    EXPECT_TRUE(soundOn.on);
    EXPECT_TRUE(soundOn.knobRight);
    EXPECT_FALSE(motionOff.knobRight);
    EXPECT_NE(soundOn.track, motionOff.track);

    g.click(kSwitchX, kSoundY);
    const Switch soundOff = look(g, "SoundToggle");
    EXPECT_FALSE(soundOff.on);
    EXPECT_FALSE(soundOff.knobRight);
    // Off must look the same on two different switches, and the untouched music switch must keep
    // the colour of on.
    EXPECT_EQ(soundOff.track, motionOff.track);
    EXPECT_EQ(look(g, "MusicToggle").track, soundOn.track);
}

} // namespace bq
