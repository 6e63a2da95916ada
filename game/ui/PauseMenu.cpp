#include "game/ui/PauseMenu.hpp"

#include <string>

#include "game/common/PrefsKeys.hpp"
#include "game/ui/Transition.hpp"
#include "platform/core/Engine.hpp"

namespace bq {
namespace {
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
} // namespace

bool PauseMenu::EasyMode() { return Engine::current().prefs().getInt(easyModeKey(), 0) > 0; }

void PauseMenu::setEasyMode(bool on) { Engine::current().prefs().setInt(easyModeKey(), on ? 1 : 0); }

} // namespace bq
