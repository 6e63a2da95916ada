#pragma once
#include "tools/solver/LevelSolver.hpp"

namespace bq {

class ProcessTree;
struct SolverRun;

/// The search over resting places: best first by ProgressScore, but every third place comes
/// from the oldest ones waiting, so that a level whose way leads away from its goal (a detour, a
/// portal) is still searched through. Each place is tried with the coarse half of the ShotGrid
/// first; the rest waits in the queue behind it, for when the coarse shots lead nowhere better.
class BestFirstSearch {
public:
    BestFirstSearch(SolverRun& run, ProcessTree& tree) : run_(run), tree_(tree) {}

    /// Searches from `root` until a shot wins, the budget is spent or no place is left: fills
    /// `result.best` (the solution, or the furthest place reached) and `result.solved`.
    void run(const LevelSolver::Node& root, LevelSolver::Result& result);

private:
    SolverRun& run_;
    ProcessTree& tree_;
};

} // namespace bq
