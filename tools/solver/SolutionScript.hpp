#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/solver/LevelSolver.hpp"

namespace bq {

/// Shots as the input scripts of `--input` have them: a press on the ball, two moves of the drag
/// and the release, at world points, timed to the thousandth.
class SolutionScript {
public:
    /// The events of `shot` from a ball resting at (x, y) at script time `time`, after its wait.
    [[nodiscard]] static nlohmann::json eventsOf(float x, float y, double time, const LevelSolver::Shot& shot);
    /// `v` to thousandths, the precision a script is written with, so that what is played is what is saved.
    [[nodiscard]] static double milli(double v);

    /// The script of `node`'s shots.
    [[nodiscard]] static nlohmann::json of(const LevelSolver::Node& node, const std::string& comment);
    /// Writes `script` with one event a line; false with a logged error.
    static bool save(const nlohmann::json& script, const std::filesystem::path& file);
    /// The solution file a level map is checked against: assets/levels/solutions/solve_STEM.json.
    [[nodiscard]] static std::filesystem::path solutionFor(const std::filesystem::path& level);
    /// Where a new solution waits beside `committed` while the committed one still wins: solve_STEM.new.json.
    [[nodiscard]] static std::filesystem::path besideOf(const std::filesystem::path& committed);

    struct Placement {
        std::filesystem::path file; // where the new solution is now
        std::string note;           // what became of the committed one, for the summary
    };
    /// A new solution, written to `fresh`, replaces `committed` (a file that others may have written
    /// by hand) only when a replay of it in `game` wins and one of `committed` does not; else it
    /// stays at `fresh`.
    [[nodiscard]] static Placement place(const std::filesystem::path& level, const std::filesystem::path& committed,
                                         const std::filesystem::path& fresh, const std::filesystem::path& game);
};

} // namespace bq
