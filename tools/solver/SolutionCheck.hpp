#pragma once
#include <filesystem>
#include <string>

namespace bq {

/// Whether a level map's checked-in solution still wins it: the script is replayed in a fresh
/// headless run of the game (a stale solution after an edit is the most common fault of a map).
class SolutionCheck {
public:
    enum class Kind { Missing, Wins, Stale };
    struct Verdict {
        Kind kind = Kind::Missing;
        std::string line; // what to print
    };

    /// Replays `solution` on `level`; `game` is the game's binary.
    [[nodiscard]] static Verdict check(const std::filesystem::path& level, const std::filesystem::path& solution,
                                       const std::filesystem::path& game);
    /// This process's own binary.
    [[nodiscard]] static std::filesystem::path self();
};

} // namespace bq
