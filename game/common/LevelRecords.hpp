#pragma once
#include <string>

namespace bq {

class Prefs;

/// Each level's best: the most stars (0 to 3), the fewest shots and the fastest time of a win,
/// kept in the preferences under one key of each family per level (levels count from 1).
class LevelRecords {
public:
    static constexpr int kMaxStars = 3;

    /// What one win earned, and what it beat.
    struct Win {
        int stars = 0;
        int shots = 0;
        float seconds = 0;
    };
    struct Beaten {
        bool shots = false; // fewer shots than any win before
        bool time = false;  // faster than any win before
    };

    /// One for the win, one for keeping every heart, one for `shots` within `par` (a par of 0 is not known).
    [[nodiscard]] static int starsFor(bool keptHearts, int shots, int par);

    /// The saved stars of `level`; a value out of 0 to 3 reads as the nearest and is logged.
    [[nodiscard]] static int stars(const Prefs& prefs, int level);
    /// The stars of levels `first` to `first + count - 1`.
    [[nodiscard]] static int totalStars(const Prefs& prefs, int first, int count);
    /// One digit of saved stars for each of levels 1 to `count`.
    [[nodiscard]] static std::string starDigits(const Prefs& prefs, int count);
    /// -1 when the level was never won.
    [[nodiscard]] static int bestShots(const Prefs& prefs, int level);
    /// Negative when the level was never won.
    [[nodiscard]] static float bestTime(const Prefs& prefs, int level);

    /// Keeps what `win` improves; a first win beats nothing, so it says nothing is new.
    static Beaten record(Prefs& prefs, int level, const Win& win);

    [[nodiscard]] static std::string starsKey(int level);
    [[nodiscard]] static std::string bestShotsKey(int level);
    [[nodiscard]] static std::string bestTimeKey(int level);
};

} // namespace bq
