#pragma once
#include <atomic>
#include <cstddef>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include "tools/solver/LevelSolver.hpp"

namespace bq {

class CandidatePlay;
struct SolverRun;

/// Tries candidates from places in copies of the process. For each place one copy (the replayer)
/// plays the shots that lead there and then waits; copies of it (the runners), one a core, take
/// the candidates in turn. A runner puts itself back after each candidate (ProcessRewind) where
/// it can, and otherwise tries each in a copy of its own (a trier). Either way a candidate has
/// the same time to finish, and its outcome comes up a pipe to the search.
class ProcessTree {
public:
    ProcessTree(SolverRun& run, CandidatePlay& play) : run_(run), play_(play) {}

    /// The outcomes of trying `shots` (a grid shot's angle, length and wait, or a script's own
    /// events) from `node`, in their order; a missing one is a Timeout.
    std::vector<LevelSolver::Outcome> expand(const LevelSolver::Node& node, const std::vector<nlohmann::json>& shots);
    /// Several places at once, the cores shared among them; the outcomes of each in its order.
    std::vector<std::vector<LevelSolver::Outcome>> expandMany(const std::vector<const LevelSolver::Node*>& nodes,
                                                              const std::vector<std::vector<nlohmann::json>>& shots);

private:
    /// Shared by the runners of one place: the next candidate to take, and whether they may begin.
    struct Turns {
        std::atomic<int> next{0};
        std::atomic<bool> go{false};
    };
    using Spans = std::vector<std::pair<const void*, std::size_t>>;

    /// Starts the replayer of `node`, which has `workers` runners try `shots`; the pipe their
    /// outcomes come down, or -1.
    int launch(const LevelSolver::Node& node, const std::vector<nlohmann::json>& shots, int workers, pid_t& replayer);
    /// In a runner standing at `node`: tries the candidates `turns` hands out and sends each
    /// outcome to `out`, put back in place after each (`inPlace`, from `keep` up) or in triers.
    [[noreturn]] void runCandidates(const LevelSolver::Node& node, const std::vector<nlohmann::json>& shots, int out,
                                    Turns& turns, pid_t parent, bool inPlace, const Spans& unchanging,
                                    const volatile char* keep);

    SolverRun& run_;
    CandidatePlay& play_;
};

} // namespace bq
