/*
 * Flips the sound and music switches of the pause menu and redraws them. Each toggle decides from
 * the stored preference, then updates the label, the in-memory flag and the preference, and moves
 * the mixer to one of four snapshots, one for each combination of the two switches. update_colors
 * reads the preferences back, so it has to run after they are written.
 */
#include "game/ui/PauseMenu.hpp"

#include "game/audio/MusicManager.hpp"
#include "game/ball/Ball.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/ui/SwitchLook.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Prefs.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

namespace {
const Color kLabelOn{255, 255, 255, 255};
const Color kLabelOff{60, 60, 60, 255};

// The label's colour, and the knob and track of the switch it sits on.
void showSwitch(const Handle<Text>& label, bool on) {
    // An empty label is skipped without a log entry; so is a parent without a SwitchLook.
    Text* t = label.get();
    if (!t) return;
    t->color = on ? kLabelOn : kLabelOff;
    if (SceneObject* track = t->gameObject().parent())
        if (auto* look = track->getComponent<SwitchLook>()) look->show(on);
}
} // namespace

void PauseMenu::update_colors() {
    showSwitch(music, !stored(PrefsKeys::MUSIC_State, PrefsKeys::Off));
    showSwitch(sfx, !stored(PrefsKeys::SFX_State, PrefsKeys::Off));
    showSwitch(easyMode, EasyMode());
}

void PauseMenu::toggle_sfx() {
    if (stored(PrefsKeys::SFX_State, PrefsKeys::Off)) {
        bind(sfx, "sfx", onString);
        SFXisOn = true;
        // The click is started before the snapshot changes, here and in the other toggle branches.
        play(buttonSFXTgl);
        prefs().setString(PrefsKeys::SFX_State, PrefsKeys::On);
        (MusicIsOn ? SFXEnbldMusicEnbld : SFXEnbldMusicDisbld).TransitionTo(0);
        // Only switching on needs this: the ball, if the scene has one, checks its audio again.
        if (SceneObject* ball = Engine::current().findWithTag("ball"))
            if (Ball* ballController = ball->getComponent<Ball>()) ballController->CheckAudio();
    } else {
        bind(sfx, "sfx", offString);
        SFXisOn = false;
        play(buttonSFXTgl);
        prefs().setString(PrefsKeys::SFX_State, PrefsKeys::Off);
        (MusicIsOn ? SFXDisbldMusicEnbld : SFXDisbldMusicDisbld).TransitionTo(0);
    }
    MusicManager::Instance().PauseSFX();
    update_colors();
}

void PauseMenu::toggle_music() {
    // Both branches set it, so the dereference below never meets null. Switching music on while
    // sound is off picks SFXDisbldMusicEnbld.
    const AudioMixerSnapshot* snapshot = nullptr;
    if (stored(PrefsKeys::MUSIC_State, PrefsKeys::Off)) {
        bind(music, "music", onString);
        MusicIsOn = true;
        play(buttonMusicTgl);
        prefs().setString(PrefsKeys::MUSIC_State, PrefsKeys::On);
        snapshot = SFXisOn ? &SFXEnbldMusicEnbld : &SFXDisbldMusicEnbld;
    } else {
        bind(music, "music", offString);
        MusicIsOn = false;
        play(buttonMusicTgl);
        prefs().setString(PrefsKeys::MUSIC_State, PrefsKeys::Off);
        snapshot = SFXisOn ? &SFXEnbldMusicDisbld : &SFXDisbldMusicDisbld;
    }
    snapshot->TransitionTo(0);
    MusicManager::Instance().PauseInGamemusic();
    update_colors();
}

void PauseMenu::PauseLowpass() { setParam(busMusic, "busMusic", "MusicLowPass", kLowPassPaused); }

// Called by the retry, next and demonstration paths, which leave the pause panel without going
// through its toggle.
void PauseMenu::UnpauseLowpass() { setParam(busMusic, "busMusic", "MusicLowPass", kLowPassOpen); }

} // namespace bq
