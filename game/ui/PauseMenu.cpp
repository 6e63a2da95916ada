#include "game/ui/PauseMenu.hpp"

#include <string>

#include "game/audio/AudioData.hpp"
#include "game/audio/MusicManager.hpp"
#include "game/ball/Ball.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/lives/HeartsManager.hpp"
#include "game/services/AdService.hpp"
#include "game/services/AnalyticMgr.hpp"
#include "game/services/GameRemote.hpp"
#include "game/ui/ToastManager.hpp"
#include "game/ui/Transition.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/input/Input.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/locale/LocalizeStringEvent.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

struct PauseMenuFields {
    static void describe(TypeBuilder<PauseMenu>& type) {
        using P = PauseMenu;
        type.field("pauseUI", &P::pauseUI)
            .field("menuUI", &P::menuUI)
            .field("retryUI", &P::retryUI)
            .field("retryPanel", &P::retryPanel)
            .field("losePanel", &P::losePanel)
            .field("rateUI", &P::rateUI)
            .field("confirmHeartUI", &P::confirmHeartUI)
            .field("confirmEasyModeUI", &P::confirmEasyModeUI)
            .field("plusHeartBtn", &P::plusHeartBtn)
            .field("tutorialTrajectoryFinger", &P::tutorialTrajectoryFinger)
            .field("sfx", &P::sfx)
            .field("music", &P::music)
            .field("easyMode", &P::easyMode)
            .field("onString", &P::onString)
            .field("offString", &P::offString)
            .field("ezOnString", &P::ezOnString)
            .field("ezOffString", &P::ezOffString)
            .field("button1", &P::button1)
            .field("button2", &P::button2)
            .field("buttonMusicTgl", &P::buttonMusicTgl)
            .field("buttonSFXTgl", &P::buttonSFXTgl)
            .field("busMusic", &P::busMusic)
            .field("gameplaySFX", &P::gameplaySFX)
            .field("SFXEnbldMusicEnbld", &P::SFXEnbldMusicEnbld)
            .field("SFXDisbldMusicEnbld", &P::SFXDisbldMusicEnbld)
            .field("SFXEnbldMusicDisbld", &P::SFXEnbldMusicDisbld)
            .field("SFXDisbldMusicDisbld", &P::SFXDisbldMusicDisbld)
            .field("continueRetry", &P::continueRetry)
            .field("continueNothanks", &P::continueNothanks)
            .field("homeLose", &P::homeLose)
            .field("homeWin", &P::homeWin)
            .field("yesMenuPause", &P::yesMenuPause)
            .field("defaultEasyModeValue", &P::defaultEasyModeValue)
            .method("toggle_Pause", &P::toggle_Pause)
            .method("restart", &P::restart)
            .method("mainMenu", &P::mainMenu)
            .method("no", &P::no)
            .method("yesRetry", &P::yesRetry)
            .method("next", &P::next)
            .method("HomeWin", &P::HomeWin)
            .method("QuitEvent", &P::QuitEvent)
            .method("LevelWinContinue", &P::LevelWinContinue)
            .method("LevelRetryWin", &P::LevelRetryWin)
            .method("LevelRetryLose", &P::LevelRetryLose)
            .method("level_retry_no", &P::level_retry_no)
            .method("toggle_sfx", &P::toggle_sfx)
            .method("toggle_music", &P::toggle_music)
            .method("toggle_TrajectoryMode", &P::toggle_TrajectoryMode)
            .method("ConfirmTrajectory_Yes", &P::ConfirmTrajectory_Yes)
            .method("ConfirmTrajectory_No", &P::ConfirmTrajectory_No)
            .method("Trajectory_Yes", &P::Trajectory_Yes)
            .method("Trajectory_No", &P::Trajectory_No)
            .method("OpenConfirmHeart", &P::OpenConfirmHeart)
            .method("AddHeart", &P::AddHeart)
            .method("CloseConfirmHeart", &P::CloseConfirmHeart)
            .method("Rateyes", &P::Rateyes)
            .method("RateNo", &P::RateNo)
            .method("update_colors", &P::update_colors)
            .method("PauseLowpass", &P::PauseLowpass)
            .method("UnpauseLowpass", &P::UnpauseLowpass);
    }
};

BQ_COMPONENT(PauseMenu) { PauseMenuFields::describe(type); }

namespace {
constexpr float kLowPassPaused = 3000; // Hz
constexpr float kLowPassOpen = 22000;  // Hz
constexpr float kSilent = -80;         // dB
constexpr float kFullLevel = 0;        // dB
const Color kLabelOn{255, 255, 255, 255};
const Color kLabelOff{60, 60, 60, 255};

// The key is asked for every frame and changes only with the scene: built once per level.
const std::string& easyModeKey() {
    static int builtFor = -1;
    static std::string key;
    if (const int index = Transition::LevelIndex(); index != builtFor || key.empty()) {
        key = PrefsKeys::TrajectoryStatePrefix + std::to_string(index);
        builtFor = index;
    }
    return key;
}
Prefs& prefs() { return Engine::current().prefs(); }
bool stored(const char* key, const char* value) { return prefs().getString(key, PrefsKeys::On) == value; }
} // namespace

bool PauseMenu::EasyMode() { return prefs().getInt(easyModeKey(), 0) > 0; }

void PauseMenu::setEasyMode(bool on) { prefs().setInt(easyModeKey(), on ? 1 : 0); }

int PauseMenu::levelNumber() const { return Transition::LevelIndex() - 1; }

std::string PauseMenu::sceneName() const { return Engine::current().activeScene().name(); }

void PauseMenu::start() {
    const bool restarted = isRestart;
    isRestart = false;
    Ball::canMove = true;

    setEasyMode(restarted ? lastEasyModeValue : defaultEasyModeValue);
    lastEasyModeValue = EasyMode();

    Engine& engine = Engine::current();
    if (auto* gm = engine.findObjectOfType<HeartsManager>()) gameManager = Handle<HeartsManager>(gm);
    if (auto* t = engine.findObjectOfType<Transition>()) transition = Handle<Transition>(t);
    const auto wire = [this](const Handle<Button>& b, const char* field, std::function<void()> fn) {
        if (Button* button = b.get())
            button->addListener(std::move(fn));
        else
            Log::error("PauseMenu on \"", gameObject().name(), "\": field \"", field, "\" is not set");
    };
    wire(continueRetry, "continueRetry", [this] { callGameManager("ContinueWithAds"); });
    wire(continueNothanks, "continueNothanks", [this] { leaveToStart(false); });
    wire(homeLose, "homeLose", [this] { leaveToStart(false); });
    wire(homeWin, "homeWin", [this] { leaveToStart(false); });
    wire(yesMenuPause, "yesMenuPause", [this] { leaveToStart(true); });

    SFXisOn = stored(PrefsKeys::SFX_State, PrefsKeys::On);
    MusicIsOn = stored(PrefsKeys::MUSIC_State, PrefsKeys::On);

    bind(sfx, "sfx", SFXisOn ? onString : offString);
    bind(music, "music", MusicIsOn ? onString : offString);
    bind(easyMode, "easyMode", EasyMode() ? ezOnString : ezOffString);
    update_colors();
    AnalyticMgr::LogLevelEvent("LEVEL_START", sceneName());
}

void PauseMenu::update() {
    if (!Input::backButtonDown()) return;
    const auto up = [](const Handle<SceneObject>& h) { return h && h->activeInHierarchy(); };
    SceneObject* win = Engine::current().find("LevelWinPanel");
    if (up(retryPanel) || up(losePanel) || up(rateUI) || (win && win->activeInHierarchy())) return;
    if (up(menuUI) || up(retryUI))
        no();
    else if (up(confirmEasyModeUI))
        ConfirmTrajectory_No();
    else if (up(confirmHeartUI))
        CloseConfirmHeart();
    else
        toggle_Pause();
}

void PauseMenu::onApplicationFocus(bool hasFocus) {
    if (!hasFocus) pauseForAbsence("focus lost");
}

void PauseMenu::onApplicationPause(bool paused) {
    if (paused) pauseForAbsence("in the background");
}

bool PauseMenu::anyPanelUp() const {
    const auto up = [](const Handle<SceneObject>& h) { return h && h->activeInHierarchy(); };
    for (const Handle<SceneObject>* panel :
         {&pauseUI, &menuUI, &retryUI, &retryPanel, &losePanel, &rateUI, &confirmHeartUI, &confirmEasyModeUI})
        if (up(*panel)) return true;
    const SceneObject* win = Engine::current().find("LevelWinPanel");
    return win && win->activeInHierarchy();
}

void PauseMenu::pauseForAbsence(const char* why) {
    if (anyPanelUp() || !canPause) return;
    Log::info("PauseMenu: ", why, "; the game pauses");
    toggle_Pause();
}

void PauseMenu::leaveToStart(bool replaySound) {
    if (Transition* t = transition.get())
        t->LoadScene(SceneManager::kStartScene);
    else
        Log::error("PauseMenu on \"", gameObject().name(), "\": no Transition in the scene; the level is not left");
    if (replaySound) Transition::useReplaySound = true;
}

void PauseMenu::update_colors() {
    for (const Handle<Text>* label : {&music, &sfx, &easyMode})
        if (Text* t = label->get()) t->color = kLabelOn;
    if (Text* t = music.get(); t && stored(PrefsKeys::MUSIC_State, PrefsKeys::Off)) t->color = kLabelOff;
    if (Text* t = sfx.get(); t && stored(PrefsKeys::SFX_State, PrefsKeys::Off)) t->color = kLabelOff;
    if (Text* t = easyMode.get(); t && !EasyMode()) t->color = kLabelOff;
}

void PauseMenu::toggle_Pause() {
    if (!canPause) return;
    show(tutorialTrajectoryFinger, "tutorialTrajectoryFinger", false);
    SceneObject* panel = pauseUI.get();
    if (!panel) {
        Log::error("PauseMenu on \"", gameObject().name(), "\": field \"pauseUI\" is not set");
        return;
    }
    panel->setActive(!panel->activeSelf());
    if (panel->activeSelf()) {
        Time::setTimeScale(0);
        Ball::canMove = false;
        play(button1);
        PauseLowpass();
        setParam(gameplaySFX, "gameplaySFX", "GameplaySFXVolume", kSilent);
    } else {
        Ball::canMove = true;
        Time::setTimeScale(1);
        UnpauseLowpass();
        play(button1);
        setParam(gameplaySFX, "gameplaySFX", "GameplaySFXVolume", kFullLevel);
    }
}

void PauseMenu::restart() {
    play(button1);
    show(retryUI, "retryUI", true);
}

void PauseMenu::mainMenu() {
    play(button1);
    show(menuUI, "menuUI", true);
}

void PauseMenu::no() {
    show(menuUI, "menuUI", false);
    show(retryUI, "retryUI", false);
    play(button2);
}

void PauseMenu::yesRetry() {
    isRestart = true;
    setParam(gameplaySFX, "gameplaySFX", "GameplaySFXVolume", kFullLevel);
    auto retry = [this] {
        MusicManager::Instance().PlayRetryBtn();
        show(pauseUI, "pauseUI", false);
        Time::setTimeScale(1);
        UnpauseLowpass();
        AnalyticMgr::LogLevelEvent("level_retry_pause", sceneName());
        SceneManager::loadScene(Transition::LevelIndex());
    };
    if (levelNumber() < canShowAdsRetryPause())
        retry();
    else
        showInterstitial(retry);
}

void PauseMenu::next(Handle<SceneObject> pressed) {
    play(button1);
    UnpauseLowpass();
    if (Button* b = pressed ? pressed->getComponent<Button>() : nullptr) b->setInteractable(false);
    MusicManager::Instance().PlayAuxButton();
    setParam(gameplaySFX, "gameplaySFX", "GameplaySFXVolume", kFullLevel);
    if (levelNumber() < canShowAdsNext())
        loadNext();
    else
        showInterstitial([this] { loadNext(); });
}

void PauseMenu::loadNext() {
    const int nextIndex = Transition::LevelIndex() + 1;
    // After the last level made so far there is no next scene: the level selection shows its page.
    SceneManager::loadScene(SceneManager::isMade(nextIndex) ? nextIndex : SceneManager::kLevelSelection);
    Time::setTimeScale(1);
}

void PauseMenu::HomeWin() {
    if (levelNumber() >= canShowAdsHome()) showInterstitial([] {});
    AnalyticMgr::LogLevelEvent("level_home_win", sceneName());
}

void PauseMenu::QuitEvent() {
    if (levelNumber() >= canShowAdsHome()) showInterstitial([] {});
    AnalyticMgr::LogLevelEvent("LEVEL_QUIT", sceneName());
}

void PauseMenu::LevelWinContinue() { AnalyticMgr::LogLevelEvent("level_win_continue", sceneName()); }
void PauseMenu::LevelRetryWin() { AnalyticMgr::LogLevelEvent("level_retry_wiin", sceneName()); }
void PauseMenu::LevelRetryLose() { AnalyticMgr::LogLevelEvent("level_retry_lose", sceneName()); }
void PauseMenu::level_retry_no() { AnalyticMgr::LogLevelEvent("level_retry_no", sceneName()); }

void PauseMenu::toggle_sfx() {
    if (stored(PrefsKeys::SFX_State, PrefsKeys::Off)) {
        bind(sfx, "sfx", onString);
        SFXisOn = true;
        play(buttonSFXTgl);
        prefs().setString(PrefsKeys::SFX_State, PrefsKeys::On);
        (MusicIsOn ? SFXEnbldMusicEnbld : SFXEnbldMusicDisbld).TransitionTo(0);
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

void PauseMenu::toggle_TrajectoryMode() {
    if (EasyMode()) {
        setEasyMode(false);
        lastEasyModeValue = EasyMode();
        bind(easyMode, "easyMode", ezOffString);
        update_colors();
    } else {
        // Turning easy mode on always costs a rewarded video.
        show(confirmEasyModeUI, "confirmEasyModeUI", true);
    }
    if (OnTrajectoryToggleClick.size() > 0) OnTrajectoryToggleClick.raise();
}

void PauseMenu::ConfirmTrajectory_No() { show(confirmEasyModeUI, "confirmEasyModeUI", false); }

void PauseMenu::ConfirmTrajectory_Yes() {
    showRewardedVideo([this](bool paid) {
        if (!paid) return; // the video opened; the reward comes with a second call
        canPause = true;
        show(confirmEasyModeUI, "confirmEasyModeUI", false);
        AnalyticMgr::LogEvent("easymode_enabled_level_" + std::to_string(levelNumber()));
        AnalyticMgr::LogEvent("EasyReward_completion");
        setEasyMode(!EasyMode());
        lastEasyModeValue = EasyMode();
        // "Easy mode activated for this level", in the player's language.
        ToastManager::Instance().Show(LocalizationSettings::getString("Toasts", "easyModeOn"));
        bind(easyMode, "easyMode", EasyMode() ? ezOnString : ezOffString);
        update_colors();
    });
}

void PauseMenu::Trajectory_Yes() {
    AnalyticMgr::LogEvent("easymode_prompt_yes");
    Time::setTimeScale(1);
    Ball::canMove = true;
    canPause = true;
    OnTrajectoryAnswer.raise(true);
}

void PauseMenu::Trajectory_No() {
    AnalyticMgr::LogEvent("easymode_prompt_no");
    OnTrajectoryAnswer.raise(false);
}

void PauseMenu::OpenConfirmHeart() {
    Time::setTimeScale(0);
    setParam(gameplaySFX, "gameplaySFX", "GameplaySFXVolume", kSilent);
    canPause = false;
    Ball::canMove = false;
    show(confirmHeartUI, "confirmHeartUI", true);
}

void PauseMenu::CloseConfirmHeart() {
    setParam(gameplaySFX, "gameplaySFX", "GameplaySFXVolume", kFullLevel);
    Time::setTimeScale(1);
    canPause = true;
    Ball::canMove = true;
    show(confirmHeartUI, "confirmHeartUI", false);
}

void PauseMenu::AddHeart() { callGameManager("AddHeart", confirmHeartUI); }

void PauseMenu::Rateyes() {
    prefs().setInt(PrefsKeys::HasRate, 1);
    updateGameNow();
    show(rateUI, "rateUI", false);
    AnalyticMgr::LogEvent("rate_us_yes");
}

void PauseMenu::RateNo() {
    show(rateUI, "rateUI", false);
    const int sessions = prefs().getInt(PrefsKeys::SessionCount, 0);
    prefs().setInt(PrefsKeys::HasDenyRate, sessions);
    AnalyticMgr::LogEvent("rate_us_no");
    Log::info("ss count ", sessions);
}

void PauseMenu::PauseLowpass() { setParam(busMusic, "busMusic", "MusicLowPass", kLowPassPaused); }

void PauseMenu::UnpauseLowpass() { setParam(busMusic, "busMusic", "MusicLowPass", kLowPassOpen); }

void PauseMenu::play(const std::shared_ptr<AudioData>& cue) {
    if (cue) cue->Play(transform().position());
}

void PauseMenu::bind(const Handle<Text>& label, const char* field, const LocalizedString& s) {
    Text* t = label.get();
    auto* binding = t ? t->gameObject().getComponent<LocalizeStringEvent>() : nullptr;
    if (!binding) {
        Log::error("PauseMenu on \"", gameObject().name(), "\": field \"", field,
                   "\" is not set or has no LocalizeStringEvent");
        return;
    }
    binding->setStringReference(s);
}

void PauseMenu::setParam(const AudioMixerGroup& group, const char* field, const char* parameter, float value) {
    if (!group) {
        Log::error("PauseMenu on \"", gameObject().name(), "\": field \"", field, "\" is not set; \"", parameter,
                   "\" stays");
        return;
    }
    group.audioMixer().SetFloat(parameter, value);
}

void PauseMenu::show(const Handle<SceneObject>& panel, const char* field, bool shown) {
    if (SceneObject* p = panel.get())
        p->setActive(shown);
    else
        Log::error("PauseMenu on \"", gameObject().name(), "\": field \"", field, "\" is not set");
}

void PauseMenu::callGameManager(const char* method, MethodArg arg) {
    HeartsManager* gm = gameManager.get();
    const ComponentType* type = gm ? gm->type() : nullptr;
    const MethodInfo* m = type ? type->method(method) : nullptr;
    if (!m) {
        Log::error("PauseMenu on \"", gameObject().name(), "\": field \"gameManager\" ",
                   gm ? "has no operation " : "is not set; no ", method);
        return;
    }
    m->call(*gm, arg);
}

void PauseMenu::showInterstitial(std::function<void()> continuation) {
    Log::info("PauseMenu: an interstitial is offered");
    AdService::Instance().ShowInter(std::move(continuation));
}

void PauseMenu::showRewardedVideo(std::function<void(bool)> callback) {
    Log::info("PauseMenu: a rewarded video is offered");
    AdService::Instance().ShowReward(std::move(callback));
}

int PauseMenu::canShowAdsRetryPause() const { return GameRemote::Instance().dataRemote.canShowAdsRetryPause; }
int PauseMenu::canShowAdsNext() const { return GameRemote::Instance().dataRemote.canShowAdsNext; }
int PauseMenu::canShowAdsHome() const { return GameRemote::Instance().dataRemote.canShowAdsHome; }

void PauseMenu::updateGameNow() { GameRemote::Instance().UpdateGameNow(); }

} // namespace bq
