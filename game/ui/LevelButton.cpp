#include "game/ui/LevelButton.hpp"

#include "game/audio/MusicManager.hpp"
#include "game/ui/Transition.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"

namespace bq {

BQ_COMPONENT(LevelButton) {
    type.oldFieldName("levelIndex", "buildIndex");
    type.oldName("levelSelection");
    type.field("buildIndex", &LevelButton::buildIndex).method("LoadLevel", &LevelButton::LoadLevel);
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

} // namespace bq
