#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <vector>

#include "tools/solver/LevelSolver.hpp"

namespace bq {

/// The candidate shots tried from every place: each angle with each length at each wait. A place
/// is first tried with the coarse half (every other angle) and later with the rest.
class ShotGrid {
public:
    explicit ShotGrid(const LevelSolver::Settings& settings);

    [[nodiscard]] std::size_t size() const { return shots_.size(); }
    [[nodiscard]] const LevelSolver::Shot& operator[](std::size_t i) const { return shots_[i]; }
    /// Whether shot `i` is in the half tried first from a place.
    [[nodiscard]] bool coarse(std::size_t i) const { return index_[i][0] % 2 == 0; }
    /// Whether the grid has the shot `da` angles and `dl` lengths from shot `i` at its wait; its
    /// number goes to `into`.
    bool neighbour(std::size_t i, int da, int dl, std::size_t& into) const;

    /// Degrees: from a little below the right to a little below the left, every 5.
    [[nodiscard]] static std::vector<double> defaultAngles();
    /// World units: from a short drag to the longest, every 0.6.
    [[nodiscard]] static std::vector<double> defaultLengths();
    /// Seconds: where things move a player waits for the moment as often as shooting at once.
    [[nodiscard]] static std::vector<double> defaultWaits(Engine& engine);

private:
    std::vector<LevelSolver::Shot> shots_;
    std::vector<std::array<int, 3>> index_; // angle, length, wait of each shot
    std::map<std::array<int, 3>, std::size_t> byIndex_;
};

} // namespace bq
