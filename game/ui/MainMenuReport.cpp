// The start scene's menus in the run report: the counters the statistics screen shows and the
// settings panel's language position.
#include <nlohmann/json.hpp>

#include "game/common/PrefsKeys.hpp"
#include "game/ui/SettingPanel.hpp"
#include "platform/core/Engine.hpp"

namespace bq {

BQ_REPORT_SECTION(report) {
    Engine* engine = Engine::tryCurrent();
    if (!engine) return;
    const Prefs& prefs = engine->prefs();
    nlohmann::json stats;
    for (const char* key :
         {PrefsKeys::JumpCount, PrefsKeys::DiedCount, PrefsKeys::BrokeHeartCount, PrefsKeys::BirdsCollected,
          PrefsKeys::CheckpointCount, PrefsKeys::levelReached, PrefsKeys::CloudLandOn})
        stats[key] = prefs.getInt(key, 0);
    report["stats"] = stats;
    // The panel's own position while the start scene has one (a choice not yet applied shows
    // here); elsewhere the saved one, -1 when the player never applied a language.
    if (const SettingPanel* panel = engine->findObjectOfType<SettingPanel>(true))
        report["langueIndex"] = panel->languageIndex;
    else
        report["langueIndex"] = prefs.getInt(PrefsKeys::languageIndex, -1);
}

} // namespace bq
