#pragma once
#include "tools/solver/LevelSolver.hpp"

namespace bq {

/// How far a search state is from the win, lower is nearer, and which states count as one.
class ProgressScore {
public:
    /// Points still missing weigh most, then the distance to the next thing to reach; each shot
    /// taken and a place's second pass of the grid weigh a little.
    [[nodiscard]] static double of(const LevelSolver::Node& node, int pointsNeeded);
    /// Rests in one cell of the world with the same points are one search state.
    [[nodiscard]] static long long cell(float x, float y, int points);
};

} // namespace bq
