#pragma once
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/solver/LevelSolver.hpp"

namespace bq {

class ProcessTree;

/// How hard a solution is to play: for each shot, the share of the launches around it (within a
/// player's precision of angle and length) that also succeed; the figure is the mean of the shares.
class Difficulty {
public:
    /// Fills `result.shares` and `result.difficulty` for the solution in `result.best`, every
    /// shot's neighbours tried at once, each from the place before it (`root` the level's start).
    static void ofSolution(ProcessTree& tree, const LevelSolver::Settings& settings, const LevelSolver::Node& root,
                           LevelSolver::Result& result);
    /// The 24 launches around a script's shot `events`: its drag turned and stretched.
    [[nodiscard]] static std::vector<nlohmann::json> nearbyEvents(const nlohmann::json& events,
                                                                  const LevelSolver::Settings& settings);
    /// The share of `nearby` that succeed as the shot that led to `target` did: into the gate, or
    /// (but for the last shot) to rest near it with as many points.
    [[nodiscard]] static double share(std::span<const LevelSolver::Outcome> nearby, const LevelSolver::Outcome& target,
                                      bool last);
    [[nodiscard]] static double mean(const std::vector<double>& shares);
};

} // namespace bq
