/*
 * Shows two totals from the saved preferences for a limited time and then loads the level
 * selection. play switches to the ending's scene, onEnable fills the texts and notes the start
 * time, and both the timer in update and the player's tap leave through Continue. All timing is
 * unscaled, so the time scale has no effect on it.
 */
#include "game/ui/GameEnding.hpp"

#include <cmath>

#include "game/common/LevelRecords.hpp"
#include "game/common/PrefsKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

BQ_COMPONENT(GameEnding) {
    type.field("birdsText", &GameEnding::birdsText)
        .field("timeText", &GameEnding::timeText)
        .field("duration", &GameEnding::duration)
        .field("skipAfter", &GameEnding::skipAfter);
    type.method("Continue", &GameEnding::Continue);
}

namespace {
// A pattern without "{0}" still shows the value: it is added after a space.
std::string withValue(const std::string& pattern, const std::string& value) {
    std::string out = pattern;
    const auto at = out.find("{0}");
    if (at == std::string::npos) return out + " " + value;
    return out.replace(at, 3, value);
}
} // namespace

void GameEnding::play() {
    Log::info("GameEnding: level ", kLastLevel, " is won; the ending plays");
    Engine::current().loadScene(Engine::current().asset(kScene));
}

std::string GameEnding::timeOfBestRuns(const Prefs& prefs) {
    double total = 0;
    for (int level = 1; level <= kLastLevel; ++level)
        if (const float t = LevelRecords::bestTime(prefs, level); t > 0) total += t;
    // Rounded once, after adding, so the fractions of single levels are not lost. 3725 s reads
    // "1:02:05" and 125 s reads "2:05".
    const long seconds = std::lround(total);
    const long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    auto two = [](long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return h > 0 ? std::to_string(h) + ":" + two(m) + ":" + two(s) : std::to_string(m) + ":" + two(s);
}

void GameEnding::onEnable() {
    // Noted at each enabling together with leaving_, so a repeated showing runs its full time
    // again.
    shownAt_ = Time::unscaledTime();
    leaving_ = false;
    Time::setTimeScale(1);
    const Prefs& prefs = Engine::current().prefs();
    if (Text* t = birdsText.get())
        t->setText(withValue(LocalizationSettings::getString("Ending", "birds"),
                             std::to_string(prefs.getInt(PrefsKeys::BirdsCollected, 0))));
    else
        Log::error("GameEnding on \"", gameObject().name(), "\": field \"birdsText\" is not set");
    if (Text* t = timeText.get())
        t->setText(withValue(LocalizationSettings::getString("Ending", "time"), timeOfBestRuns(prefs)));
    else
        Log::error("GameEnding on \"", gameObject().name(), "\": field \"timeText\" is not set");
}

void GameEnding::update() {
    if (Time::unscaledTime() - shownAt_ >= duration) Continue();
}

void GameEnding::Continue() {
    // After the duration update calls this each frame, and leaving_ lets only the first call load
    // the scene. The skipAfter limit holds for the timer as well: were it longer than duration, it
    // would decide when the ending closes.
    if (leaving_ || Time::unscaledTime() - shownAt_ < skipAfter) return;
    leaving_ = true;
    SceneManager::loadScene(SceneManager::kLevelSelection);
}

} // namespace bq
