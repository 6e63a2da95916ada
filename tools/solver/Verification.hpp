#pragma once
#include "tools/solver/LevelSolver.hpp"

namespace bq {

class ProcessTree;
struct SolverRun;

/// The copies that tried the shots put themselves back after each: a solution they found is
/// played once more from the level's start in a copy that never did, so a drift cannot pass unseen.
class Verification {
public:
    /// Whether `solution`'s events, played from `root` in one fresh copy, win. Past the budget
    /// too: a solution found at its end is still checked, not thrown away.
    [[nodiscard]] static bool replaysToTheWin(SolverRun& run, ProcessTree& tree, const LevelSolver::Node& root,
                                              const LevelSolver::Node& solution);
};

} // namespace bq
