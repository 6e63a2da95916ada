/*
 * Fills the win panel from the level's recorded outcome each time it is enabled. `onEnable` writes
 * the localized lines through `filledIn`, tints beaten records, counts the freed birds, empties
 * the stars and then starts `fill`. That coroutine calls `light` for each star earned, either all
 * at once or spaced out in real time. `filled_` restarts at zero with each showing and follows
 * that progress.
 */
#include "game/ui/WinStars.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/audio/AudioData.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/level/Bird.hpp"
#include "game/level/LevelScore.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/Tween.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

BQ_COMPONENT(WinStars) {
    type.field("stars", &WinStars::stars)
        .field("shotsText", &WinStars::shotsText)
        .field("timeText", &WinStars::timeText)
        .field("birdsText", &WinStars::birdsText)
        .field("bestText", &WinStars::bestText)
        .field("levelText", &WinStars::levelText)
        .field("starSound", &WinStars::starSound)
        .field("earnedColor", &WinStars::earnedColor)
        .field("emptyColor", &WinStars::emptyColor)
        .field("bestColor", &WinStars::bestColor)
        .field("fillSeconds", &WinStars::fillSeconds);
}

// Minutes are not split into hours: 65.9 gives "1:05" and 3600 gives "60:00". Zero, negative and
// NaN times give "0:00".
std::string WinStars::clock(float seconds) {
    const long whole = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
    const long s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

// The search resumes behind the inserted text, so a value containing its own mark cannot loop
// forever. Pairs are applied in order, so a later pair also replaces its mark inside an earlier
// value. Marks without a pair stay in the line.
std::string WinStars::filledIn(std::string line, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values) {
        const std::string mark = "{" + name + "}";
        for (std::size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at + value.size()))
            line.replace(at, mark.size(), value);
    }
    return line;
}

void WinStars::onEnable() {
    Engine& engine = Engine::current();
    const LevelScore* score = engine.findObjectOfType<LevelScore>(true);
    // Leaves before any text or star is touched, so the panel keeps what it showed before.
    if (!score) {
        Log::error("WinStars on \"", gameObject().name(), "\": no LevelScore in the level; the run is not shown");
        return;
    }
    const LevelScore::Outcome& run = score->outcome();
    // Tolerates an unset text, and without a colour leaves the text's current one alone.
    auto set = [](const Handle<Text>& text, const std::string& line, std::optional<Color> color = std::nullopt) {
        if (Text* t = text.get()) {
            t->setText(line);
            if (color) t->setColor(*color);
        }
    };
    const std::string shots = std::to_string(run.shots), par = std::to_string(score->par);
    set(shotsText,
        filledIn(LocalizationSettings::getString("Menu", score->par > 0 ? "winShots" : "winShotsNoPar"),
                 {{"shots", shots}, {"par", par}}),
        run.beaten.shots ? std::optional(bestColor) : std::nullopt);
    set(timeText, filledIn(LocalizationSettings::getString("Menu", "winTime"), {{"time", clock(run.seconds)}}),
        run.beaten.time ? std::optional(bestColor) : std::nullopt);
    // The count is taken from the birds themselves at this moment, not from the recorded outcome.
    const auto birds = engine.findObjectsOfType<Bird>(true);
    int freed = 0;
    for (const Bird* b : birds)
        freed += b->collected() ? 1 : 0;
    set(birdsText, filledIn(LocalizationSettings::getString("Menu", "winBirds"),
                            {{"freed", std::to_string(freed)}, {"total", std::to_string(birds.size())}}));
    if (Text* best = bestText.get()) best->gameObject().setActive(run.beaten.shots || run.beaten.time);
    if (Text* level = levelText.get()) {
        // Level N sits at build index N + 1; a map opened from a file has no number to show.
        const int number = engine.activeScene().buildIndex() - 1;
        // Build index 2 shows level 1; index 1 or below, negative ones included, hides the text's
        // object.
        level->gameObject().setActive(number >= 1);
        if (number >= 1)
            level->setText(
                filledIn(LocalizationSettings::getString("Menu", "winLevel"), {{"level", std::to_string(number)}}));
    }

    // Must come before `fill` starts, since `light` counts up from here and recolours the stars
    // one by one.
    filled_ = 0;
    for (const Handle<Text>& h : stars)
        if (Text* t = h.get()) t->setColor(emptyColor);
    // Read once per showing; changing the preference while stars are filling has no effect on that
    // run.
    const bool calm = engine.prefs().getInt(PrefsKeys::ReduceMotion, 0) != 0;
    startCoroutine(fill(run.stars, calm));
}

// The count is capped by the star texts present: 3 earned with 2 texts lights 2. Zero or a
// negative count lights none and plays nothing.
Task WinStars::fill(int count, bool calm) {
    const int n = std::min<int>(count, static_cast<int>(stars.size()));
    if (calm) {
        // Less motion: every star at once, with one sound.
        for (int i = 0; i < n; ++i)
            light(static_cast<std::size_t>(i), true);
        if (n > 0 && starSound) starSound->Play(transform());
        co_return;
    }
    // The wait precedes the first star as well: at 0.45 s each, three stars light at about 0.45,
    // 0.9 and 1.35 s.
    for (int i = 0; i < n; ++i) {
        // Real time: the panel comes up over a game that no longer runs.
        co_await WaitForSecondsRealtime(fillSeconds);
        light(static_cast<std::size_t>(i), false);
        if (starSound) starSound->Play(transform());
    }
}

void WinStars::light(std::size_t at, bool calm) {
    // Counted before the handle is checked, so a missing star text still advances `filled()`.
    ++filled_;
    Text* t = stars[at].get();
    if (!t) return;
    t->setColor(earnedColor);
    if (calm) return;
    // The resting size is captured before the tween changes it. A size of 40 jumps to 54 and eases
    // back to 40 in a quarter of a second, dipping slightly below on the way because of the back
    // easing. The setter goes through a handle since the text may be gone before the tween ends.
    const float size = t->fontSize;
    Handle<Text> popped(t);
    Tweens::value(
        *t, [size] { return size * 1.35f; },
        [popped](float v) {
            if (Text* p = popped.get()) p->fontSize = v;
        },
        size, 0.25f)
        .setEase(Ease::OutBack)
        .setRealtime();
}

} // namespace bq
