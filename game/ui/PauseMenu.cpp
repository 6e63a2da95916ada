/*
 * Sets up a level's menu when the scene starts, then opens and closes the pause panel on the pause
 * control, the back action or the loss of focus. start() settles easy mode first, finds the hearts
 * manager and the transition, wires the buttons and then fills the labels from the settled state.
 * toggle_Pause() is the single place here that stops or resumes time, ball and sound together, so
 * other paths go through it. The static flags outlive the component and carry state from one load
 * of a level to the next.
 */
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
#include "platform/locale/LocalizeStringEvent.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

// The strings are the names by which data and callers reach the members, so renaming a C++ member
// must leave its string alone or register the earlier name. heartsManager and transition are not
// listed because start() looks them up in the scene.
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
            .field("nextLabel", &P::nextLabel)
            .field("moreLevelsString", &P::moreLevelsString)
            .field("defaultEasyModeValue", &P::defaultEasyModeValue)
            .field("showMeUI", &P::showMeUI)
            .method("ShowMe", &P::ShowMe)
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

Prefs& PauseMenu::prefs() { return Engine::current().prefs(); }

// The default is "On" whatever value is asked for: with nothing saved, asking for "On" gives true
// and asking for "Off" gives false.
bool PauseMenu::stored(const char* key, const char* value) { return prefs().getString(key, PrefsKeys::On) == value; }

int PauseMenu::levelNumber() const { return Transition::LevelIndex() - 1; }

std::string PauseMenu::sceneName() const { return Engine::current().activeScene().name(); }

void PauseMenu::start() {
    // isRestart is static, so it survives the scene load. It is read once and cleared at once;
    // left set, the next fresh start would also count as a restart.
    const bool restarted = isRestart;
    isRestart = false;
    Ball::canMove = true;

    // A restart keeps the easy mode of the previous attempt, while a fresh start takes the scene's
    // default and overwrites what was stored for this level. This must come before the easy-mode
    // label is bound below, which reads the stored value back.
    setEasyMode(restarted ? lastEasyModeValue : defaultEasyModeValue);
    lastEasyModeValue = EasyMode();

    Engine& engine = Engine::current();
    // If either object is missing its handle stays unset, and the error is logged when a button
    // first needs it.
    if (auto* gm = engine.findObjectOfType<HeartsManager>()) heartsManager = Handle<HeartsManager>(gm);
    if (auto* t = engine.findObjectOfType<Transition>()) transition = Handle<Transition>(t);
    // Counts the bursts of this attempt. The counter is a plain member, so a newly created
    // PauseMenu begins at 0.
    HeartsManager::subscribeOnDie(*this, [this] { ++bursts_; });
    const auto wire = [this](const Handle<Button>& b, const char* field, std::function<void()> fn) {
        if (Button* button = b.get())
            button->addListener(std::move(fn));
        else
            Log::error("PauseMenu on \"", gameObject().name(), "\": field \"", field, "\" is not set");
    };
    // The hearts manager is resolved at the press, not here, so wiring succeeds even when the
    // handle is still empty.
    wire(continueRetry, "continueRetry", [this] { callHeartsManager("ContinueWithAds"); });
    wire(continueNothanks, "continueNothanks", [this] { declineContinue(); });
    wire(homeLose, "homeLose", [this] { leaveToStart(false); });
    wire(homeWin, "homeWin", [this] { leaveToStart(false); });
    wire(yesMenuPause, "yesMenuPause", [this] { leaveToStart(true); });

    // Both switches must be read before the labels and update_colors(), which show their state.
    SFXisOn = stored(PrefsKeys::SFX_State, PrefsKeys::On);
    MusicIsOn = stored(PrefsKeys::MUSIC_State, PrefsKeys::On);

    bind(sfx, "sfx", SFXisOn ? onString : offString);
    bind(music, "music", MusicIsOn ? onString : offString);
    bind(easyMode, "easyMode", EasyMode() ? ezOnString : ezOffString);
    // Otherwise the label keeps the text it has in the scene.
    if (nextLevelToCome()) bind(nextLabel, "nextLabel", moreLevelsString);
    update_colors();
    AnalyticMgr::LogLevelEvent("LEVEL_START", sceneName());
}

void PauseMenu::update() {
    if (!Input::backButtonDown()) return;
    const auto up = [](const Handle<SceneObject>& h) { return h && h->activeInHierarchy(); };
    SceneObject* win = Engine::current().find("LevelWinPanel");
    // These panels demand a choice of their own, so the back action is swallowed before any other
    // panel is considered.
    if (up(retryPanel) || up(losePanel) || up(rateUI) || (win && win->activeInHierarchy())) return;
    // Confirmations are tested before the fallback, so back answers the open question instead of
    // toggling the pause panel. With the pause panel alone open, the last branch closes it.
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

// Losing focus and going to the background can follow one another. The first call opens the pause
// panel and the second finds it up and returns; without that check the second toggle would close
// it and the game would run on unseen.
void PauseMenu::pauseForAbsence(const char* why) {
    if (anyPanelUp() || !canPause) return;
    Log::info("PauseMenu: ", why, "; the game pauses");
    toggle_Pause();
}

void PauseMenu::leaveToStart(bool replaySound) {
    // Without a Transition the player stays in the level and the log says why.
    if (Transition* t = transition.get())
        t->LoadScene(SceneManager::kStartScene);
    else
        Log::error("PauseMenu on \"", gameObject().name(), "\": no Transition in the scene; the level is not left");
    if (replaySound) Transition::useReplaySound = true;
}

void PauseMenu::toggle_Pause() {
    if (!canPause) return;
    // Hidden on opening and on closing alike, and even when the pause panel turns out to be
    // missing.
    show(tutorialTrajectoryFinger, "tutorialTrajectoryFinger", false);
    SceneObject* panel = pauseUI.get();
    // Leaves before time or sound is touched, so the game cannot freeze with no panel to resume it
    // from.
    if (!panel) {
        Log::error("PauseMenu on \"", gameObject().name(), "\": field \"pauseUI\" is not set");
        return;
    }
    panel->setActive(!panel->activeSelf());
    // Reads the state after the flip: a panel that was hidden is now active, so this branch
    // pauses, and the other one resumes.
    if (panel->activeSelf()) {
        // Decided anew at each opening, since bursts may have been added since the last pause.
        if (SceneObject* showMe = showMeUI.get()) showMe->setActive(showMeOffered());
        // Time scale 0 stops scaled time, and canMove is cleared as well so the ball takes no move
        // while the panel is up. The other branch must undo each of these steps, or the level
        // would stay partly paused.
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

// A cue that is not set is silently skipped, unlike the missing panels and labels, which are
// logged.
void PauseMenu::play(const std::shared_ptr<AudioData>& cue) {
    if (cue) cue->Play(transform().position());
}

void PauseMenu::bind(const Handle<Text>& label, const char* field, const LocalizedString& s) {
    Text* t = label.get();
    // A missing label and a label without a LocalizeStringEvent both end as a null binding and
    // share one error message.
    auto* binding = t ? t->gameObject().getComponent<LocalizeStringEvent>() : nullptr;
    if (!binding) {
        Log::error("PauseMenu on \"", gameObject().name(), "\": field \"", field,
                   "\" is not set or has no LocalizeStringEvent");
        return;
    }
    // Hands over the string reference rather than finished text, leaving the wording to the
    // localization component.
    binding->setStringReference(s);
}

// With no group set the mixer cannot be reached, so the parameter keeps its current value and the
// log names both.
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

// Looks the method up by its registered name at run time, so a misspelt or renamed method still
// compiles and shows up as a log line when called. The message tells a missing manager from a
// manager that lacks the method.
void PauseMenu::callHeartsManager(const char* method, MethodArg arg) {
    HeartsManager* gm = heartsManager.get();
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
    // The continuation is moved into the advert service, which decides when it runs; code that
    // must follow the advert belongs inside it, not after this call.
    AdService::Instance().ShowInter(std::move(continuation));
}

void PauseMenu::showRewardedVideo(std::function<void(bool)> callback) {
    Log::info("PauseMenu: a rewarded video is offered");
    AdService::Instance().ShowReward(std::move(callback));
}

// The three switches are read from the remote record at each call and not cached here, so a
// changed record counts from the next call on.
int PauseMenu::canShowAdsRetryPause() const { return GameRemote::Instance().dataRemote.canShowAdsRetryPause; }
int PauseMenu::canShowAdsNext() const { return GameRemote::Instance().dataRemote.canShowAdsNext; }
int PauseMenu::canShowAdsHome() const { return GameRemote::Instance().dataRemote.canShowAdsHome; }

void PauseMenu::updateGameNow() { GameRemote::Instance().UpdateGameNow(); }

} // namespace bq
