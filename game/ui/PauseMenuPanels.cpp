/*
 * Handles the buttons for retrying, going on, going home, buying a heart and rating. Retry and
 * next compare the level number with a threshold to decide whether an interstitial comes first;
 * the scene load sits in a callable, so both routes end in the same code. On the way they restore
 * the time scale, the music low-pass and the gameplay volume. Level numbers serve the thresholds
 * and events, while scene loading uses Transition::LevelIndex, and the two must not be swapped.
 */
#include "game/ui/PauseMenu.hpp"

#include "game/audio/MusicManager.hpp"
#include "game/ball/Ball.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/services/AnalyticMgr.hpp"
#include "game/ui/GameEnding.hpp"
#include "game/ui/ToastManager.hpp"
#include "game/ui/Transition.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/ui/Button.hpp"

namespace bq {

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

void PauseMenu::yesRetry() { retryLevel("level_retry_pause"); }

// The callback keeps event as a bare pointer and may run after this method has returned, so pass a
// string literal, as the callers do.
void PauseMenu::retryLevel(const char* event) {
    isRestart = true;
    setParam(gameplaySFX, "gameplaySFX", "GameplaySFXVolume", kFullLevel);
    auto retry = [this, event] {
        MusicManager::Instance().PlayRetryBtn();
        show(pauseUI, "pauseUI", false);
        Time::setTimeScale(1);
        UnpauseLowpass();
        AnalyticMgr::LogLevelEvent(event, sceneName());
        SceneManager::loadScene(Transition::LevelIndex());
    };
    // With a threshold of 5, level 4 reloads at once and level 5 goes through the interstitial
    // first.
    if (levelNumber() < canShowAdsRetryPause())
        retry();
    else
        showInterstitial(retry);
}

void PauseMenu::declineContinue() {
    show(retryPanel, "retryPanel", false);
    callHeartsManager("lose");
}

// True when the next scene is in the build list but not made yet. With 12 scenes in the list,
// index 11 gives 12, which is outside it, so next() carries on to loadNext().
bool PauseMenu::nextLevelToCome() {
    const int nextIndex = Transition::LevelIndex() + 1;
    return nextIndex > SceneManager::kFirstLevel && nextIndex < SceneManager::sceneCountInBuildSettings() &&
           !SceneManager::isMade(nextIndex);
}

void PauseMenu::next(Handle<SceneObject> pressed) {
    play(button1);
    if (nextLevelToCome()) {
        // The panel stays: the player may replay this level or go home.
        ToastManager::Instance().Show(LocalizationSettings::getString("Toasts", "moreLevels"));
        return;
    }
    UnpauseLowpass();
    // Disabled only after the toast's early return: a second press cannot start another load, yet
    // the toast case leaves the button usable.
    if (Button* b = pressed ? pressed->getComponent<Button>() : nullptr) b->setInteractable(false);
    MusicManager::Instance().PlayAuxButton();
    setParam(gameplaySFX, "gameplaySFX", "GameplaySFXVolume", kFullLevel);
    if (levelNumber() < canShowAdsNext())
        loadNext();
    else
        showInterstitial([this] { loadNext(); });
}

void PauseMenu::loadNext() {
    // The ending takes the place of a scene load, so it is tested before the next index is looked
    // at.
    if (GameEnding::endsTheGame(levelNumber())) {
        GameEnding::play();
        Time::setTimeScale(1);
        return;
    }
    const int nextIndex = Transition::LevelIndex() + 1;
    // After the last level of the build list the level selection shows its last page.
    SceneManager::loadScene(SceneManager::isMade(nextIndex) ? nextIndex : SceneManager::kLevelSelection);
    Time::setTimeScale(1);
}

void PauseMenu::HomeWin() {
    // The empty callback means that nothing here waits for the ad to finish.
    if (levelNumber() >= canShowAdsHome()) showInterstitial([] {});
    AnalyticMgr::LogLevelEvent("level_home_win", sceneName());
}

void PauseMenu::QuitEvent() {
    if (levelNumber() >= canShowAdsHome()) showInterstitial([] {});
    AnalyticMgr::LogLevelEvent("LEVEL_QUIT", sceneName());
}

void PauseMenu::LevelWinContinue() { AnalyticMgr::LogLevelEvent("level_win_continue", sceneName()); }

void PauseMenu::LevelRetryWin() { retryLevel("level_retry_wiin"); }

void PauseMenu::LevelRetryLose() { retryLevel("level_retry_lose"); }

void PauseMenu::level_retry_no() { AnalyticMgr::LogLevelEvent("level_retry_no", sceneName()); }

// Pairs with CloseConfirmHeart, which sets each of these back to a fixed value, not to a
// remembered one.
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

void PauseMenu::AddHeart() { callHeartsManager("AddHeart", confirmHeartUI); }

void PauseMenu::Rateyes() {
    prefs().setInt(PrefsKeys::HasRate, 1);
    updateGameNow();
    show(rateUI, "rateUI", false);
    AnalyticMgr::LogEvent("rate_us_yes");
}

void PauseMenu::RateNo() {
    show(rateUI, "rateUI", false);
    const int sessions = prefs().getInt(PrefsKeys::SessionCount, 0);
    // Keeps the session count at the refusal, not a flag: a no in session 7 writes 7.
    prefs().setInt(PrefsKeys::HasDenyRate, sessions);
    AnalyticMgr::LogEvent("rate_us_no");
    Log::debug("ss count ", sessions);
}

} // namespace bq
