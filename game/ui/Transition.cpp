/*
 * Changes scenes behind a covering animation and registers the component's authored fields under
 * string names. `start` fills in the animator and audio source that `LoadScene` and `LoadLevel`
 * use later. `LoadScene` first handles the cases that end without a load. It then restores the
 * time scale and mixer, sets `loading_`, starts the `LoadLevel` coroutine and plays the button
 * sound while the cover runs. `LoadLevel` triggers the animation, waits, loads the scene and
 * chooses the music from the target index.
 */
#include "game/ui/Transition.hpp"

#include "game/audio/MusicManager.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/ui/StageTransitionMgr.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/services/CloudGameService.hpp"
#include "platform/services/Services.hpp"

namespace bq {

struct TransitionFields {
    static void describe(TypeBuilder<Transition>& type) {
        type.field("transition", &Transition::transition)
            .field("transitionTime", &Transition::transitionTime)
            .field("ingameMusic", &Transition::ingameMusic)
            .field("GameplaySFX", &Transition::GameplaySFX)
            .field("bubbleButton", &Transition::bubbleButton)
            .field("StartSceneButton", &Transition::StartSceneButton)
            .field("stageTransitionMgr", &Transition::stageTransitionMgr)
            .field("loginBtn", &Transition::loginBtn)
            .field("maxLevelConfirmObject", &Transition::maxLevelConfirmObject)
            .field("useMaxLevelConfirm", &Transition::useMaxLevelConfirm)
            .method("LoadScene", &Transition::LoadScene);
    }
};

BQ_COMPONENT(Transition) { TransitionFields::describe(type); }

namespace {
// Counted by position, so reordering the canvas's children makes `start` look at a different
// object.
constexpr int kCoverChild = 11;         // the covering animation's place among the canvas's children
constexpr int kFullMoonFirstLevel = 58; // build index of level 57
constexpr int kMaxLevelReached = 56;
constexpr float kLowPassOpen = 22000; // Hz
constexpr float kFullLevel = 0;       // dB
} // namespace

int Transition::LevelIndex() { return Engine::current().activeScene().buildIndex(); }

// An authored animator is kept; the search by name runs only when the handle is empty. Finding
// none is reported but not fatal, because `LoadLevel` skips the trigger and still waits and loads.
void Transition::start() {
    if (!transition) {
        SceneObject* canvas = Engine::current().find("Canvas");
        SceneObject* cover = canvas ? canvas->child(kCoverChild) : nullptr;
        if (Animator* a = cover ? cover->getComponent<Animator>() : nullptr)
            transition = Handle<Animator>(a);
        else
            Log::error("Transition on \"", gameObject().name(), "\": field \"transition\" is not set and \"Canvas\" ",
                       canvas ? "has no animator at child 11" : "is missing",
                       "; scene changes happen without the covering animation");
    }
    if (AudioSource* s = gameObject().getComponent<AudioSource>()) source = Handle<AudioSource>(s);
    if (Services::cloud().isSignedIn())
        if (SceneObject* login = loginBtn.get()) login->setActive(false);
}

// The order of the tests matters: the confirmation, a change already under way and a missing mixer
// group each return before `loading_` is set, so none of them blocks a later call.
void Transition::LoadScene(int levelIndex) {
    Prefs& prefs = Engine::current().prefs();
    // With `levelReached` at 56 and the flag set, `LoadScene(58)` from the level selection shows
    // the confirmation instead of level 57. While these conditions hold, a repeated call ends here
    // again.
    if (levelIndex == kFullMoonFirstLevel && LevelIndex() == SceneManager::kLevelSelection && useMaxLevelConfirm &&
        prefs.getInt(PrefsKeys::levelReached, 0) >= kMaxLevelReached) {
        if (SceneObject* confirm = maxLevelConfirmObject.get())
            confirm->setActive(true);
        else
            Log::error("Transition on \"", gameObject().name(), "\": field \"maxLevelConfirmObject\" is not set");
        return;
    }
    if (loading_) {
        Log::info("Transition: a change of scene is already under way; ", levelIndex, " is not loaded");
        return;
    }
    if (StageTransitionMgr* stages = stageTransitionMgr.get()) stages->SwitchPage(1000, false);
    // `LoadLevel` waits in scaled time, so leaving a paused game with a scale of 0 would otherwise
    // never get to the load.
    Time::setTimeScale(1);
    // Both groups are checked before either is used, so a missing one leaves the mixer untouched.
    // The time scale has already been put back by then.
    if (!ingameMusic || !GameplaySFX) {
        Log::error("Transition on \"", gameObject().name(), "\": field \"",
                   !ingameMusic ? "ingameMusic" : "GameplaySFX", "\" is not set; the scene is not changed");
        return;
    }
    ingameMusic.audioMixer().SetFloat("MusicLowPass", kLowPassOpen);
    GameplaySFX.audioMixer().SetFloat("GameplaySFXVolume", kFullLevel);
    loading_ = true;
    startCoroutine(LoadLevel(levelIndex));

    // An unset preference counts as sound on.
    const bool soundOn = prefs.getString(PrefsKeys::SFX_State, PrefsKeys::On) == PrefsKeys::On;
    AudioSource* s = source.get();
    if (levelIndex == SceneManager::kLevelSelection) {
        if (soundOn && s) s->PlayOneShot(StartSceneButton);
        Log::debug("Play bubbles");
    } else if (levelIndex >= SceneManager::kFirstLevel) {
        if (soundOn && s) s->PlayOneShot(bubbleButton);
    } else if (levelIndex == SceneManager::kStartScene) {
        // The replay flag is cleared outside the sound test, so a replay with sound switched off
        // does not silence a later return to the start scene.
        if (soundOn && !useReplaySound)
            if (AudioSource* aux = MusicManager::Instance().auxButton.get()) aux->Play();
        useReplaySound = false;
    }
    if (soundOn && !s && levelIndex >= SceneManager::kLevelSelection)
        Log::error("Transition on \"", gameObject().name(), "\": no AudioSource; the button sound is not played");
}

// The index is passed in and also decides the music, so the choice does not depend on which scene
// is active after the load call.
Task Transition::LoadLevel(int levelIndex) {
    if (Animator* a = transition.get()) a->setTrigger("Start");
    co_await WaitForSeconds(transitionTime);
    SceneManager::loadScene(levelIndex);
    Log::debug(levelIndex);
    if (levelIndex >= SceneManager::kFirstLevel)
        MusicManager::Instance().PlayInGameMusic();
    else
        MusicManager::Instance().PlayMenuMusic();
}

} // namespace bq
