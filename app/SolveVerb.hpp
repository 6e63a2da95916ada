#pragma once

namespace bq {

class Options;
struct EngineConfig;
struct Launch;

/// `--solve` and `--assess` on a level: the level solver searches for shots that win it, or
/// measures a script's (see LevelSolver, whose run tells the two apart).
class SolveVerb {
public:
    [[nodiscard]] static bool wanted(const Options& options);
    /// The solver plays as a new player would, and its copies of the process must find no service
    /// threads mid-work: preferences in memory, no network, no sound mixed.
    static void configure(Options& options, EngineConfig& config);
    /// The run's exit status.
    static int run(const Launch& launch);
};

} // namespace bq
