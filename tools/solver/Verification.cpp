/*
 * Plays a found solution again from the root with rewinding off, by changing the shared run's
 * settings around one `expand` call and putting them back afterwards.
 */
#include "tools/solver/Verification.hpp"

#include <limits>

#include "tools/solver/ProcessTree.hpp"
#include "tools/solver/SolverRun.hpp"

namespace bq {

bool Verification::replaysToTheWin(SolverRun& run, ProcessTree& tree, const LevelSolver::Node& root,
                                   const LevelSolver::Node& solution) {
    const LevelSolver::Settings kept = run.settings;
    run.settings.rewind = false;
    // A limit no clock reaches, so `overBudget` stays false during the replay.
    run.settings.budget = std::numeric_limits<double>::max() / 4;
    const std::vector<LevelSolver::Outcome> played = tree.expand(root, std::vector<nlohmann::json>{solution.events});
    run.settings = kept;
    return !played.empty() && played.front().kind == LevelSolver::Outcome::Kind::Won;
}

} // namespace bq
