// The exit report's `achievements`: the keys the cloud game services report unlocked.
#include <nlohmann/json.hpp>

#include "game/services/Achievements.hpp"
#include "platform/core/Engine.hpp"

namespace bq {

BQ_REPORT_SECTION(report) {
    if (!Engine::tryCurrent()) return;
    report["achievements"] = Achievements::unlockedKeys();
}

} // namespace bq
