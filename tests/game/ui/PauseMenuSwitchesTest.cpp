// The pause panel's switches show off and on by a knob and a track, as the settings panel's do.
#include <gtest/gtest.h>

#include "game/ui/MenuRig.hpp"
#include "game/ui/PauseMenu.hpp"
#include "game/ui/SwitchLook.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace bq {
namespace {
using test::MenuRig;

// In reference units from the top left.
constexpr float kPauseX = 1830, kPauseY = 90;
// `click` scales these by two thirds to the 1280x720 screen, so (1180, 340) is pressed at about
// (787, 227).
constexpr float kSoundX = 1180, kSoundY = 340;
constexpr float kMusicX = 1180, kMusicY = 470;

// What can be seen of a switch. Track colours are compared between switches, so no colour value is
// fixed here.
struct Look {
    bool knobRight = false; // the knob's centre right of the track's
    Color track;
};

// A missing part is reported with ADD_FAILURE because gtest's ASSERT macros need a function that
// returns void. Reading goes on, and without a knob `knobRight` stays false.
Look look(MenuRig& g, const char* toggle) {
    SceneObject& track = g.object(toggle);
    Look l;
    if (!track.getComponent<SwitchLook>()) ADD_FAILURE() << toggle << " has no SwitchLook";
    const UiRect t = track.getComponent<RectTransform>()->screenRect();
    bool knob = false;
    for (SceneObject* c : track.children())
        if (c->name() == "Knob") {
            knob = true;
            l.knobRight = c->getComponent<RectTransform>()->screenRect().center().x > t.center().x;
        }
    if (!knob) ADD_FAILURE() << toggle << " has no knob";
    l.track = track.getComponent<Image>()->color;
    return l;
}
} // namespace

TEST(PauseMenuSwitches, ASwitchThatIsOffLooksOff) {
    MenuRig g;
    g.level();
    g.click(kPauseX, kPauseY);
    g.frames(1);
    // These two readings are the references for on and off in the rest of the test.
    const Look soundOn = look(g, "SoundToggle"), easyOff = look(g, "EasyModeToggle");
    EXPECT_TRUE(soundOn.knobRight);
    EXPECT_FALSE(easyOff.knobRight) << "easy mode is off until a video is watched";
    EXPECT_NE(soundOn.track, easyOff.track);

    // Sound goes off alone: its track must now match the off reference while the music's still
    // matches the on one.
    g.click(kSoundX, kSoundY);
    g.frames(1);
    const Look soundOff = look(g, "SoundToggle");
    EXPECT_FALSE(soundOff.knobRight);
    EXPECT_EQ(soundOff.track, easyOff.track);
    EXPECT_EQ(look(g, "MusicToggle").track, soundOn.track);

    g.click(kMusicX, kMusicY);
    g.frames(1);
    EXPECT_FALSE(look(g, "MusicToggle").knobRight);
    // Sound comes back on while the music stays off.
    g.click(kSoundX, kSoundY);
    g.frames(1);
    EXPECT_TRUE(look(g, "SoundToggle").knobRight);
    EXPECT_EQ(look(g, "SoundToggle").track, soundOn.track);
}

} // namespace bq
