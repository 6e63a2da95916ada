/*
 * Fills the labels of the statistics screen from the preferences whenever the component is
 * enabled. The optional clearing runs first, so the labels then read 0 for the deleted counters.
 * The star total is worked out separately from the level records.
 */
#include "game/ui/Stats.hpp"

#include <algorithm>
#include <string>

#include "game/common/LevelRecords.hpp"
#include "game/common/PrefsKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

BQ_COMPONENT(Stats) {
    type.field("jumpText", &Stats::jumpText)
        .field("diedText", &Stats::diedText)
        .field("lostHeartText", &Stats::lostHeartText)
        .field("BirdsText", &Stats::BirdsText)
        .field("checkpointText", &Stats::checkpointText)
        .field("completedLevel", &Stats::completedLevel)
        .field("cloudLandOnText", &Stats::cloudLandOnText)
        .field("starsText", &Stats::starsText)
        .field("clearStats", &Stats::clearStats);
}

void Stats::onEnable() {
    Prefs& prefs = Engine::current().prefs();
    // Runs on every enable while the flag is set. levelReached is not in the list, so the player's
    // progress survives, and TotalFallLength is cleared although no label here shows it.
    if (clearStats)
        for (const char* key :
             {PrefsKeys::TotalFallLength, PrefsKeys::JumpCount, PrefsKeys::DiedCount, PrefsKeys::BrokeHeartCount,
              PrefsKeys::BirdsCollected, PrefsKeys::CheckpointCount, PrefsKeys::CloudLandOn})
            prefs.deleteKey(key);

    // Pairs each key with a pointer to the member handle; a new counter needs a row here and a
    // registered field.
    const std::pair<const char*, const Handle<Text>*> shown[] = {{PrefsKeys::JumpCount, &jumpText},
                                                                 {PrefsKeys::DiedCount, &diedText},
                                                                 {PrefsKeys::BrokeHeartCount, &lostHeartText},
                                                                 {PrefsKeys::BirdsCollected, &BirdsText},
                                                                 {PrefsKeys::CheckpointCount, &checkpointText},
                                                                 {PrefsKeys::levelReached, &completedLevel},
                                                                 {PrefsKeys::CloudLandOn, &cloudLandOnText}};
    // A label that is not set is logged and skipped, and the remaining ones are still filled.
    for (const auto& [key, text] : shown) {
        if (Text* t = text->get())
            t->setText(std::to_string(prefs.getInt(key, 0)));
        else
            Log::error("Stats on \"", gameObject().name(), "\": the text for \"", key, "\" is not set");
    }
    // Earned, not cleared with the counters: the stars are the levels' records.
    if (Text* t = starsText.get()) {
        // Scenes before kFirstLevel are not levels. The clamp keeps a build with fewer scenes than
        // that from giving a negative count.
        const int levels = std::max(SceneManager::sceneCountInBuildSettings() - SceneManager::kFirstLevel, 0);
        t->setText(std::to_string(LevelRecords::totalStars(prefs, 1, levels)) + " / " +
                   std::to_string(levels * LevelRecords::kMaxStars));
    }
}

} // namespace bq
