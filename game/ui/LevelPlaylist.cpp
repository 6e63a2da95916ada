/*
 * Plays scenes from a static list of build indices that all instances share. An enabled instance's
 * `start` copies its own list there and returns the position to 0; `SetLevel` and `changeL` then
 * set the position and hand it to `load`, which checks it against the list.
 */
#include "game/ui/LevelPlaylist.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(LevelPlaylist) {
    type.oldName("LevelManagerUI");
    type.field("LevelIndex", &LevelPlaylist::LevelIndex)
        .field("disable", &LevelPlaylist::disable)
        .method("SetLevel", &LevelPlaylist::SetLevel);
}

void LevelPlaylist::start() {
    if (disable) return;
    currentLevel = 0;
    LevelNames = LevelIndex;
}

void LevelPlaylist::update() {
    if (!changeLevel) return;
    // The flag is cleared after the step, so one request moves one level.
    changeL();
    changeLevel = false;
}

void LevelPlaylist::load(int position) {
    // The engine reports a build index outside its list; a position outside ours has no index.
    if (position < 0 || position >= static_cast<int>(LevelNames.size())) {
        Log::error("LevelPlaylist: no level at position ", position, " of ", LevelNames.size());
        return;
    }
    Engine::current().loadScene(LevelNames[position]);
}

void LevelPlaylist::SetLevel(int i) {
    currentLevel = i;
    load(i);
}

void LevelPlaylist::changeL() {
    currentLevel += 1;
    load(currentLevel);
}

} // namespace bq
