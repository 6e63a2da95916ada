/*
 * Chooses the scene at each tap by testing whether the level selection's scene file exists on
 * disk, falling back to the first level, then hands the build index to the engine.
 */
#include "game/ui/TapToPlay.hpp"

#include <filesystem>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(TapToPlay) { type.method("Play", &TapToPlay::Play); }

void TapToPlay::Play() {
    Engine& engine = Engine::current();
    const bool hasSelection =
        std::filesystem::exists(engine.asset(SceneManager::scenePath(SceneManager::kLevelSelection)));
    const int next = hasSelection ? SceneManager::kLevelSelection : SceneManager::kFirstLevel;
    Log::info("play: loading build index ", next);
    engine.loadScene(next);
}

} // namespace bq
