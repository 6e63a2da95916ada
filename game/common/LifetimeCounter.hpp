#pragma once

namespace bq {

class Prefs;

/// A statistic kept for the player's lifetime ("JumpCount", "CloudLandOn"...): it counts up and
/// stops at the largest int instead of wrapping to a negative number.
struct LifetimeCounter {
    /// Adds one to the int stored under `key` (absent reads 0), saturating.
    static void increment(Prefs& prefs, const char* key);
    [[nodiscard]] static int plusOne(int value);
};

} // namespace bq
