#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bq {

/// Whether a level map's checked-in solution still wins it: the script is replayed in a fresh
/// headless run of the game (a stale solution after an edit is the most common fault of a map).
class SolutionCheck {
public:
    enum class Kind { Missing, Wins, Stale };
    struct Verdict {
        Kind kind = Kind::Missing;
        std::string line;                  // what to print
        std::vector<std::string> warnings; // a bird or the gate under the HUD in a resting view
        bool won = false;                  // the replay won, whether or not the map's par matches it
    };
    struct Screen {
        int width = 1280, height = 720;
    };

    /// Replays `solution` on `level` at 1280 x 720; `game` is the game's binary.
    [[nodiscard]] static Verdict check(const std::filesystem::path& level, const std::filesystem::path& solution,
                                       const std::filesystem::path& game);
    /// Replays `solution` on a screen of another shape and says what lies under the HUD there.
    [[nodiscard]] static std::vector<std::string> hudWarnings(const std::filesystem::path& level,
                                                              const std::filesystem::path& solution,
                                                              const std::filesystem::path& game, Screen screen);
    /// This process's own binary.
    [[nodiscard]] static std::filesystem::path self();

private:
    /// The run's report, or nothing when the game could not be run or wrote none.
    [[nodiscard]] static std::optional<nlohmann::json> replay(const std::filesystem::path& level,
                                                              const std::filesystem::path& solution,
                                                              const std::filesystem::path& game, Screen screen);
    [[nodiscard]] static std::vector<std::string> warningsOf(const std::filesystem::path& level,
                                                             const nlohmann::json& report, Screen screen);
};

} // namespace bq
