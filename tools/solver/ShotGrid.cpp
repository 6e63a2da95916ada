/*
 * Lays out the candidate shots as one flat list and keeps a map from angle, length and wait
 * indices back to positions in it, so neighbours are found by stepping indices rather than
 * comparing degrees or lengths. The default axes give 43 angles by 8 lengths, 344 shots for each
 * wait.
 */
#include "tools/solver/ShotGrid.hpp"

#include "game/level/BitingPlant.hpp"
#include "game/level/Hopper.hpp"
#include "game/level/JumpingEnemy.hpp"
#include "game/level/PathTraveller.hpp"
#include "game/level/PatrolWalker.hpp"
#include "game/level/ShootingManager.hpp"
#include "platform/core/Engine.hpp"

namespace bq {

ShotGrid::ShotGrid(const LevelSolver::Settings& settings) {
    // Angles run fastest and waits slowest: with 43 angles, angle 2 of length 1 at wait 0 is shot
    // 45.
    for (std::size_t w = 0; w < settings.waits.size(); ++w)
        for (std::size_t l = 0; l < settings.lengths.size(); ++l)
            for (std::size_t a = 0; a < settings.angles.size(); ++a) {
                shots_.push_back({settings.angles[a], settings.lengths[l], settings.waits[w]});
                index_.push_back({static_cast<int>(a), static_cast<int>(l), static_cast<int>(w)});
            }
    for (std::size_t i = 0; i < index_.size(); ++i)
        byIndex_[index_[i]] = i;
}

// A step past either end of an axis finds nothing, and `into` then keeps its old value.
bool ShotGrid::neighbour(std::size_t i, int da, int dl, std::size_t& into) const {
    const auto it = byIndex_.find({index_[i][0] + da, index_[i][1] + dl, index_[i][2]});
    if (it == byIndex_.end()) return false;
    into = it->second;
    return true;
}

std::vector<double> ShotGrid::defaultAngles() {
    std::vector<double> a;
    for (double d = -15; d <= 195 + 1e-9; d += 5)
        a.push_back(d);
    return a;
}

std::vector<double> ShotGrid::defaultLengths() {
    std::vector<double> l;
    // Repeated adding of 0.6 may land a hair above 5; the small tolerance keeps that last length.
    for (double d = 0.8; d <= 5 + 1e-9; d += 0.6)
        l.push_back(d);
    return l;
}

std::vector<double> ShotGrid::defaultWaits(Engine& engine) {
    const bool moving = engine.findObjectOfType<PathTraveller>() || engine.findObjectOfType<PatrolWalker>() ||
                        engine.findObjectOfType<ShootingManager>() || engine.findObjectOfType<JumpingEnemy>() ||
                        engine.findObjectOfType<Hopper>() || engine.findObjectOfType<BitingPlant>();
    return moving ? std::vector<double>{0, 0.75, 1.5} : std::vector<double>{0};
}

} // namespace bq
