#pragma once
#include <nlohmann/json.hpp>

#include "tools/solver/LevelSolver.hpp"

namespace bq {

class BallProbe;
struct SolverRun;

/// Plays in a copy of the process: the shots that lead to a place, then one candidate from it,
/// followed until the ball settles or the level is decided.
class CandidatePlay {
public:
    CandidatePlay(SolverRun& run, BallProbe& probe) : run_(run), probe_(probe) {}

    /// Replays `node` up to its rest (or, for a script's place, to just before its next press).
    void replay(const LevelSolver::Node& node);
    /// One candidate from `node`: a grid shot (angle, length, wait), pressed where the ball is
    /// after the wait, or a script's own events.
    LevelSolver::Outcome tryCandidate(const LevelSolver::Node& node, const nlohmann::json& shot, int index);

private:
    /// Plays `events` (one shot) and follows the ball until it settles or the level is decided.
    LevelSolver::Outcome tryEvents(const nlohmann::json& events, int candidate);

    SolverRun& run_;
    BallProbe& probe_;
};

} // namespace bq
