#pragma once
#include <filesystem>

namespace bq {

class Engine;
class Options;

/// `--solve` and `--assess` from the command line: the options they take, and what they print.
class SolverCommand {
public:
    /// Solves (or assesses `--assess`'s script on) the level loaded in `engine`, writes the
    /// solution, prints one line per shot and a summary; the exit status.
    static int run(Engine& engine, const Options& options, const std::filesystem::path& level);
};

} // namespace bq
