/*
 * Reads and writes each level's best stars, shots and time, with keys built from a prefix and the
 * level number. Reads correct what they return, not what is saved. record() compares a win with
 * those reads one value at a time, so a win can improve the time and leave the shots alone.
 */
#include "game/common/LevelRecords.hpp"

#include <algorithm>

#include "game/common/PrefsKeys.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Prefs.hpp"

namespace bq {

std::string LevelRecords::starsKey(int level) { return PrefsKeys::StarsPrefix + std::to_string(level); }
std::string LevelRecords::bestShotsKey(int level) { return PrefsKeys::BestShotsPrefix + std::to_string(level); }
std::string LevelRecords::bestTimeKey(int level) { return PrefsKeys::BestTimePrefix + std::to_string(level); }

int LevelRecords::starsFor(bool keptHearts, int shots, int par) {
    // With par 4 and every heart kept, 4 shots give 1 + 1 + 1 = 3 stars and 5 shots give 2.
    return 1 + (keptHearts ? 1 : 0) + (par > 0 && shots <= par ? 1 : 0);
}

int LevelRecords::stars(const Prefs& prefs, int level) {
    const int saved = prefs.getInt(starsKey(level), 0);
    const int kept = std::clamp(saved, 0, kMaxStars);
    if (kept != saved)
        Log::warning("preferences: \"", starsKey(level), "\" is ", saved, ", outside 0 to ", kMaxStars, "; read as ",
                     kept);
    return kept;
}

int LevelRecords::totalStars(const Prefs& prefs, int first, int count) {
    int total = 0;
    for (int level = first; level < first + count; ++level)
        total += stars(prefs, level);
    return total;
}

std::string LevelRecords::starDigits(const Prefs& prefs, int count) {
    std::string digits;
    // stars() stays within 0 to 3, so each level adds exactly one character and level n sits at
    // index n - 1.
    for (int level = 1; level <= count; ++level)
        digits += static_cast<char>('0' + stars(prefs, level));
    return digits;
}

int LevelRecords::bestShots(const Prefs& prefs, int level) {
    if (!prefs.hasKey(bestShotsKey(level))) return -1;
    // Held at 0 or more, since a negative saved value would pass for the -1 of a level never won.
    return std::max(prefs.getInt(bestShotsKey(level), 0), 0);
}

float LevelRecords::bestTime(const Prefs& prefs, int level) {
    if (!prefs.hasKey(bestTimeKey(level))) return -1;
    return std::max(prefs.getFloat(bestTimeKey(level), 0), 0.0f);
}

LevelRecords::Beaten LevelRecords::record(Prefs& prefs, int level, const Win& win) {
    if (win.stars > stars(prefs, level)) prefs.setInt(starsKey(level), std::clamp(win.stars, 0, kMaxStars));
    Beaten beaten;
    const int shots = bestShots(prefs, level);
    // An equal result writes nothing. A first win in 7 shots finds -1 here, so 7 is saved while
    // the flag stays false.
    if (shots < 0 || win.shots < shots) {
        beaten.shots = shots >= 0;
        prefs.setInt(bestShotsKey(level), win.shots);
    }
    const float time = bestTime(prefs, level);
    if (time < 0 || win.seconds < time) {
        beaten.time = time >= 0;
        prefs.setFloat(bestTimeKey(level), win.seconds);
    }
    return beaten;
}

} // namespace bq
