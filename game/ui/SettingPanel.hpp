#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioMixer.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/locale/LocalizedString.hpp"

namespace bq {

class AudioData;
class Image;
class Text;

/// The start scene's settings: the sound, music, reduce-motion and fullscreen switches, the language control
/// and its apply step, the cloud-save panels, four outside links behind a confirmation, and the version. Every
/// enabling re-reads the saved switches and the cloud state and sets the language again.
class SettingPanel : public Component {
public:
    Handle<Text> sfx, music; // state labels, each with a LocalizeStringEvent
    /// The reduce-motion switch's state label; "ReduceMotion" 1 is on.
    Handle<Text> motion;
    /// The fullscreen switch's state label (optional); the window's own preference, which F11 also flips.
    Handle<Text> fullscreen;
    /// The interface size's value label (optional): "100 %", "125 %" or "150 %".
    Handle<Text> interfaceSize;
    LocalizedString onString, offString;
    AudioMixerSnapshot SFXEnbldMusicEnbld, SFXDisbldMusicEnbld, SFXEnbldMusicDisbld, SFXDisbldMusicDisbld;
    std::shared_ptr<AudioData> buttonMusicTgl, buttonSFXTgl;
    Handle<Text> cloudSaveText; // with a LocalizeStringEvent
    Handle<Image> cloudIcon;
    std::string cloudGGGreen, cloudGGGray; // sprite names: signed in, not signed in
    LocalizedString cloudOnString, cloudOffString;
    Handle<SceneObject> cloudOffAndroid; // offered while cloud saving is on
    Handle<SceneObject> cloudOnAndroid;  // offered while it is not
    Handle<SceneObject> linkpopup;
    /// Links 0 to 3; left empty, each comes from the `links` of `assets/config/services.json`
    /// (`support`, `terms`, `privacy`, `website`).
    std::string contactSP, TOU, privacyPolicy, website;
    int linkIndex = -1;
    Handle<Text> languageText;
    Handle<Text> versionText;
    int languageIndex = 0;

    [[nodiscard]] bool SFXisOn() const { return sfxIsOn_; }
    [[nodiscard]] bool MusicIsOn() const { return musicIsOn_; }
    [[nodiscard]] bool reduceMotionIsOn() const;

    void toggle_sfx();
    void toggle_music();
    void toggle_motion();
    void toggle_fullscreen();
    /// The next interface size, after 150 % back to 100 %.
    void cycle_interface_size();
    void update_colors();
    void LanguageClick();
    void ApplyClick();
    void CloudSaveClick();
    void ClickItemLink(int index);
    void OpenLink();
    /// The cloud-save panels' own controls: sign in (or switch saving back on), switch saving off.
    void TurnCloudSaveOn();
    void TurnCloudSaveOff();

    void onEnable() override;
    void update() override;

private:
    void showFullscreen();
    void showInterfaceSize();
    Task StartCheck();
    void refreshCloud();
    [[nodiscard]] std::string linkAddress(int index) const;
    void play(const std::shared_ptr<AudioData>& cue);
    void bind(const Handle<Text>& label, const char* field, const LocalizedString& s);
    void show(const Handle<SceneObject>& panel, const char* field, bool shown);
    /// A switch's look: the label's colour, and the knob and track of the switch it sits on.
    static void showSwitch(const Handle<Text>& label, bool on);
    /// The mixer snapshot of the two switches as they stand now.
    void applySnapshot();

    bool sfxIsOn_ = true, musicIsOn_ = true;
    bool shownFullscreen_ = false;
};

} // namespace bq
