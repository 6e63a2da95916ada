#include "game/ui/LevelButton.hpp"

#include <cmath>
#include <numbers>

#include "game/audio/MusicManager.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/ui/ToastManager.hpp"
#include "game/ui/Transition.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Tween.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/ui/RectTransform.hpp"

namespace bq {

BQ_COMPONENT(LevelButton) {
    type.oldFieldName("levelIndex", "buildIndex");
    type.oldName("levelSelection");
    type.field("buildIndex", &LevelButton::buildIndex)
        .method("LoadLevel", &LevelButton::LoadLevel)
        .method("TellLocked", &LevelButton::TellLocked);
}

void LevelButton::start() {
    if (Transition* t = Engine::current().findObjectOfType<Transition>()) transition = Handle<Transition>(t);
}

void LevelButton::LoadLevel() {
    Transition* t = transition.get();
    if (!t) {
        Log::error("LevelButton on \"", gameObject().name(), "\": no Transition in the scene; level ", buildIndex - 1,
                   " is not loaded");
        return;
    }
    // A second tap while the first one's change is under way changes nothing, the music included.
    if (t->loading()) return;
    MusicManager& music = MusicManager::Instance();
    if (AudioSource* menu = music.mainMenuMusic.get()) menu->Stop();
    if (AudioSource* game = music.inGameMusic.get()) game->Play();
    Log::debug("Flag");
    t->LoadScene(buildIndex);
    Time::setTimeScale(1);
}

void LevelButton::TellLocked() {
    const char* why = SceneManager::isMade(buildIndex) ? "levelLocked" : "moreLevels";
    ToastManager::Instance().Show(LocalizationSettings::getString("Toasts", why));
    if (Engine::current().prefs().getInt(PrefsKeys::ReduceMotion, 0) != 0) return;
    RectTransform* rect = gameObject().getComponent<RectTransform>();
    if (!rect) return;
    // A shake still under way ends first, so that taps in a row never move the button for good.
    Tweens::kill(*rect, true);
    const float homeX = rect->anchoredPosition.x;
    Handle<RectTransform> shaken(rect);
    Tweens::value(
        *rect, [] { return 0.0f; },
        [shaken, homeX](float t) {
            if (RectTransform* r = shaken.get())
                r->anchoredPosition.x = homeX + kShakeReach * (1 - t) * std::sin(t * 6 * std::numbers::pi_v<float>);
        },
        1, kShakeSeconds);
}

} // namespace bq
