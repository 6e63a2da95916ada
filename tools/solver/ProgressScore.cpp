/*
 * Ranks search states by a weighted sum and folds nearby rests into one integer key.
 */
#include "tools/solver/ProgressScore.hpp"

#include <algorithm>
#include <cmath>

namespace bq {

namespace {
constexpr float kCell = 0.5f; // world units: rests closer than this are one search state
}

double ProgressScore::of(const LevelSolver::Node& node, int pointsNeeded) {
    return (pointsNeeded - std::min(node.points, pointsNeeded)) * 30.0 + node.distance +
           2.0 * static_cast<double>(node.shots.size()) + 25.0 * node.pass;
}

// Flooring sends x 1.3 to column 2 and -0.2 to -1; points fill the low eight bits, so they must
// stay below 256.
long long ProgressScore::cell(float x, float y, int points) {
    const auto ix = static_cast<long long>(std::floor(x / kCell)), iy = static_cast<long long>(std::floor(y / kCell));
    return ((ix + (1 << 20)) << 32) ^ ((iy + (1 << 20)) << 8) ^ points;
}

} // namespace bq
