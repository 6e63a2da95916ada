/*
 * Keeps the score of one run: awake() clears it, win() freezes the shot count, rates it and files
 * the record, and the report section reads the result back.
 */
#include "game/level/LevelScore.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/ReportSections.hpp"
#include "platform/core/SceneManager.hpp"

namespace bq {

BQ_COMPONENT(LevelScore) { type.field("par", &LevelScore::par); }

void LevelScore::awake() {
    // The count is static and outlives the component, so a reloaded level would otherwise start
    // with the last run's shots.
    shots = 0;
    outcome_ = {};
}

void LevelScore::win(float seconds, bool keptHearts) {
    // The first win stands; a second call changes nothing.
    if (outcome_.won) return;
    outcome_.won = true;
    outcome_.shots = shots;
    outcome_.seconds = seconds;
    outcome_.stars = LevelRecords::starsFor(keptHearts, shots, par);
    // The scene at kFirstLevel is level 1, the next level 2.
    const int level = Engine::current().activeScene().buildIndex() - SceneManager::kFirstLevel + 1;
    // A map played outside the build list has no level number to keep records under.
    if (level >= 1)
        outcome_.beaten =
            LevelRecords::record(Engine::current().prefs(), level, {outcome_.stars, outcome_.shots, seconds});
}

BQ_REPORT_SECTION(report) {
    Engine* engine = Engine::tryCurrent();
    if (!engine) return;
    const LevelScore* score = engine->findObjectOfType<LevelScore>(true);
    if (!score) return;
    report["stars"] = score->outcome().stars;
    report["par"] = score->par;
    report["shots"] = LevelScore::shots;
}

} // namespace bq
