#pragma once
#include <nlohmann/json.hpp>

#include "tools/solver/LevelSolver.hpp"

namespace bq {

class ProcessTree;
struct SolverRun;

/// `--assess`: a script's shots (one per press) replayed one after another, each with the
/// launches around it, for the difficulty figure of a solution a person wrote.
class ScriptAssessment {
public:
    ScriptAssessment(SolverRun& run, ProcessTree& tree) : run_(run), tree_(tree) {}

    /// From the engine's current state (a level just loaded): solved when the script wins.
    LevelSolver::Result run(const nlohmann::json& events);

private:
    SolverRun& run_;
    ProcessTree& tree_;
};

} // namespace bq
