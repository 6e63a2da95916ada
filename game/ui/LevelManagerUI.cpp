/*
 * Walks a list of scene build indices kept in statics, so the position carries over from scene to
 * scene. `start` fills the list, and `SetLevel` and `changeL` move the position and load through
 * one range check. With {4, 7, 9}, `SetLevel(1)` loads 7 and `changeL` then loads 9.
 */
#include "game/ui/LevelManagerUI.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(LevelManagerUI) {
    type.field("LevelIndex", &LevelManagerUI::LevelIndex)
        .field("disable", &LevelManagerUI::disable)
        .method("SetLevel", &LevelManagerUI::SetLevel);
}

void LevelManagerUI::start() {
    // A disabled instance leaves the shared list and position as an earlier one set them.
    if (disable) return;
    currentLevel = 0;
    LevelNames = LevelIndex;
}

void LevelManagerUI::update() {
    if (!changeLevel) return;
    changeL();
    changeLevel = false;
}

void LevelManagerUI::load(int position) {
    // The engine reports a build index outside its list; a position outside ours has no index.
    if (position < 0 || position >= static_cast<int>(LevelNames.size())) {
        Log::error("LevelManagerUI: no level at position ", position, " of ", LevelNames.size());
        return;
    }
    Engine::current().loadScene(LevelNames[position]);
}

void LevelManagerUI::SetLevel(int i) {
    currentLevel = i;
    load(i);
}

void LevelManagerUI::changeL() {
    currentLevel += 1;
    load(currentLevel);
}

} // namespace bq
