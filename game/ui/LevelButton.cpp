#include "game/ui/LevelButton.hpp"

#include <cmath>
#include <numbers>

#include "game/audio/MusicManager.hpp"
#include "game/common/LevelRecords.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/common/SceneObjectExtensions.hpp"
#include "game/ui/Demonstration.hpp"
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
        .method("TellLocked", &LevelButton::TellLocked)
        .method("ShowMe", &LevelButton::ShowMe);
}

void LevelButton::start() {
    if (Transition* t = Engine::current().findObjectOfType<Transition>()) transition = Handle<Transition>(t);
    if (SceneObject* showMe = SceneObjectExtensions::GetChild(gameObject(), kShowMeName, true))
        showMe->setActive(showMeOffered(Engine::current().prefs(), buildIndex - 1));
}

bool LevelButton::won(const Prefs& prefs, int level) {
    // Winning level n saves n as the reached level; stars cover a save whose reached level came from elsewhere.
    return level >= 1 && (prefs.getInt(PrefsKeys::levelReached, 0) >= level || LevelRecords::stars(prefs, level) > 0);
}

bool LevelButton::showMeOffered(const Prefs& prefs, int level) {
    return won(prefs, level) && Demonstration::available(level);
}

void LevelButton::ShowMe() {
    const int level = buildIndex - 1;
    if (!showMeOffered(Engine::current().prefs(), level)) return;
    // A level the first tap is already loading is not swapped for its demonstration.
    if (const Transition* t = transition.get(); t && t->loading()) return;
    Demonstration::begin(level, SceneManager::kLevelSelection);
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
