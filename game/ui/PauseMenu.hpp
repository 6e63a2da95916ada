#pragma once
#include <functional>
#include <memory>

#include "platform/audio/AudioMixer.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Signal.hpp"
#include "platform/locale/LocalizedString.hpp"

namespace bq {

class AudioData;
class Button;
class HeartsManager;
class Prefs;
class Text;
class Transition;

/// The panels that can cover a level and the operations of their controls: pause with the sound,
/// music and easy-mode toggles, the retry and return-to-menu confirmations, the continue offer,
/// the lose panel, the win panel's controls, the extra-heart and easy-mode confirmations and the
/// rate panel. It decides at level start whether easy mode is on, switches the mixer between the
/// four sound/music snapshots and lowers the music while paused.
class PauseMenu : public Component {
public:
    Handle<SceneObject> pauseUI, menuUI, retryUI, retryPanel, losePanel, rateUI, confirmHeartUI, confirmEasyModeUI;
    Handle<SceneObject> plusHeartBtn;
    Handle<SceneObject> tutorialTrajectoryFinger; // hidden whenever the pause panel is toggled
    Handle<Text> sfx, music, easyMode;            // the toggles' state labels, each with a LocalizeStringEvent
    LocalizedString onString, offString, ezOnString, ezOffString;
    std::shared_ptr<AudioData> button1, button2, buttonMusicTgl, buttonSFXTgl;
    AudioMixerGroup busMusic;    // receives "MusicLowPass"
    AudioMixerGroup gameplaySFX; // receives "GameplaySFXVolume"
    AudioMixerSnapshot SFXEnbldMusicEnbld, SFXDisbldMusicEnbld, SFXEnbldMusicDisbld, SFXDisbldMusicDisbld;
    Handle<Button> continueRetry, continueNothanks, homeLose, homeWin, yesMenuPause;
    /// The win panel's next label, and what it reads after the last level made so far.
    Handle<Text> nextLabel;
    LocalizedString moreLevelsString;
    bool defaultEasyModeValue = false; // easy mode at a fresh start of the level
    Handle<HeartsManager> heartsManager;
    Handle<Transition> transition;
    bool SFXisOn = true, MusicIsOn = true;
    /// The pause panel's control that shows the level's solution, offered after this many bursts.
    Handle<SceneObject> showMeUI;
    static constexpr int kBurstsBeforeShowMe = 3;
    /// The ball's bursts in this attempt at the level.
    [[nodiscard]] int bursts() const { return bursts_; }

    /// The pause control works; false while the extra-heart confirmation is open.
    static inline bool canPause = true;
    /// The player's answer to the easy-mode question.
    static inline Signal<bool> OnTrajectoryAnswer;
    /// The easy-mode toggle was pressed.
    static inline Signal<> OnTrajectoryToggleClick;

    /// Easy mode of the active scene, stored under "TRAJECTORY_State_{build index}";
    /// the key is formed anew at every access. Reads true when the stored int is above 0.
    [[nodiscard]] static bool EasyMode();
    static void setEasyMode(bool on);

    /// Whether a panel covers the level: pause, a question, continue, lose or win.
    [[nodiscard]] bool anyPanelUp() const;
    void toggle_Pause();
    void restart();
    void mainMenu();
    void no();
    void yesRetry();
    void next(Handle<SceneObject> button);
    void HomeWin();
    void QuitEvent();
    void LevelWinContinue();
    /// Replay from the win panel and retry from the lose panel: the level starts again from its
    /// beginning, as the pause panel's retry starts it.
    void LevelRetryWin();
    void LevelRetryLose();
    void level_retry_no();
    void toggle_sfx();
    void toggle_music();
    void toggle_TrajectoryMode();
    void ConfirmTrajectory_Yes();
    void ConfirmTrajectory_No();
    void Trajectory_Yes();
    void Trajectory_No();
    void OpenConfirmHeart();
    void AddHeart();
    void CloseConfirmHeart();
    void Rateyes();
    void RateNo();
    void update_colors();
    void PauseLowpass();
    void UnpauseLowpass();
    /// Plays the level's solution as a demonstration; the level starts again once it ends.
    void ShowMe();

    void start() override;
    /// The platform's back action (Escape, Android's Back): closes an open confirmation, else
    /// toggles the pause panel as the pause control does; ignored while the continue offer, the
    /// lose panel, the win panel or the rate panel is up, which have their own choices.
    void update() override;
    /// Losing the focus or going to the background opens the pause panel, as the pause control
    /// does, unless a panel already covers the level; coming back leaves it open.
    void onApplicationFocus(bool hasFocus) override;
    void onApplicationPause(bool paused) override;

private:
    friend struct PauseMenuFields;
    friend struct PauseMenuInspector; // tests
    static inline bool isRestart = false;
    int bursts_ = 0;
    static inline bool lastEasyModeValue = false;

    // The calls out to the advert service and the remote record, one function for each.
    void showInterstitial(std::function<void()> continuation);
    void showRewardedVideo(std::function<void(bool)> callback);
    [[nodiscard]] int canShowAdsRetryPause() const;
    [[nodiscard]] int canShowAdsNext() const;
    [[nodiscard]] int canShowAdsHome() const;
    void updateGameNow();
    // The calls into the hearts and lives manager, by name, so they run once it has them.
    void callHeartsManager(const char* method, MethodArg arg = {});

    void play(const std::shared_ptr<AudioData>& cue);
    void bind(const Handle<Text>& label, const char* field, const LocalizedString& s);
    void setParam(const AudioMixerGroup& group, const char* field, const char* parameter, float value);
    void show(const Handle<SceneObject>& panel, const char* field, bool shown);
    void leaveToStart(bool replaySound);
    void pauseForAbsence(const char* why);
    /// The level has a solution and the ball burst often enough in this attempt.
    [[nodiscard]] bool showMeOffered() const;
    void loadNext();
    void retryLevel(const char* event);
    /// The continue offer was turned down: the level is lost, and the lose panel offers its retry.
    void declineContinue();
    /// The build index after this level is in the build list but its map is not made yet.
    [[nodiscard]] static bool nextLevelToCome();
    [[nodiscard]] int levelNumber() const;
    [[nodiscard]] std::string sceneName() const;

    // Shared by the files of this class: PauseMenu.cpp (pause, back action, wiring), PauseMenuPanels.cpp
    // (confirmations and the end-of-level panels), PauseMenuSound.cpp (the sound and music switches)
    // and PauseMenuEasyMode.cpp (the easy-mode switch and question).
    static constexpr float kLowPassPaused = 3000; // Hz
    static constexpr float kLowPassOpen = 22000;  // Hz
    static constexpr float kSilent = -80;         // dB
    static constexpr float kFullLevel = 0;        // dB
    static Prefs& prefs();
    /// The saved switch `key` reads `value`; a switch never saved reads "On".
    [[nodiscard]] static bool stored(const char* key, const char* value);
};

} // namespace bq
