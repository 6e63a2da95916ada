#include "game/ui/PauseMenu.hpp"

#include <string>

#include "game/common/PrefsKeys.hpp"
#include "game/ui/Transition.hpp"
#include "platform/core/Engine.hpp"

namespace bq {
namespace {
std::string easyModeKey() { return PrefsKeys::TrajectoryStatePrefix + std::to_string(Transition::LevelIndex()); }
} // namespace

bool PauseMenu::EasyMode() { return Engine::current().prefs().getInt(easyModeKey(), 0) > 0; }

void PauseMenu::setEasyMode(bool on) { Engine::current().prefs().setInt(easyModeKey(), on ? 1 : 0); }

} // namespace bq
