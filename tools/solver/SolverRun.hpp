#pragma once
#include <chrono>

#include "tools/solver/LevelSolver.hpp"

namespace bq {

/// One run of the solver as its parts share it: the game it plays, its settings, its clocks and
/// its counts. Every copy of the process has its own; the counts that add up are the parent's.
struct SolverRun {
    SolverRun(Engine& engine, LevelSolver::Settings settings);

    Engine& engine;
    LevelSolver::Settings settings;
    long frame = 0;      // frames this process has run since the search began
    long candidates = 0; // outcomes that came back
    long frames = 0;     // frames the outcomes and the replays to their places cost
    long rewound = 0;    // outcomes from copies that put themselves back
    std::chrono::steady_clock::time_point started;
    double startedCpu = 0;

    /// The search's clocks start, the sound goes silent, the heap stays in one piece.
    void begin();
    [[nodiscard]] bool overBudget() const;
    /// Wall seconds since `begin`.
    [[nodiscard]] double seconds() const;
    /// The counts and the clocks into `result`.
    void finish(LevelSolver::Result& result) const;
    /// Processor time of this process and of every copy of it that has ended.
    [[nodiscard]] static double cpuSeconds();
};

} // namespace bq
