#pragma once
#include "tools/solver/LevelSolver.hpp"

namespace bq {

struct SolverRun;

/// What the solver reads off the game about the ball: whether a player could aim it, whether it
/// lies still, and where it rests with how far it is from what it must reach next.
class BallProbe {
public:
    explicit BallProbe(SolverRun& run) : run_(run) {}

    /// Runs frames until the ball can be aimed and lies still; false when that never happens.
    bool settle(double limitSeconds);
    /// Whether a press on the ball now would start a drag.
    [[nodiscard]] bool aimable() const;
    /// Whether the ball can be aimed and does not move this frame.
    [[nodiscard]] bool still() const;
    /// Frames in a row the ball must be still to be at rest.
    [[nodiscard]] int restFrames() const;
    /// The game as it stands, as an outcome of `kind`.
    [[nodiscard]] LevelSolver::Outcome observe(LevelSolver::Outcome::Kind kind) const;

private:
    /// World units a second.
    [[nodiscard]] float speed() const;

    SolverRun& run_;
};

} // namespace bq
