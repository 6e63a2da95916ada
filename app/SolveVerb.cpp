/*
 * Runs the level solver on an opened level instead of a play loop; configure must come before the
 * engine is built from the config.
 */
#include "app/SolveVerb.hpp"

#include "app/Launch.hpp"
#include "platform/audio/AudioClip.hpp"
#include "tools/solver/LevelSolver.hpp"

namespace bq {

bool SolveVerb::wanted(const Options& options) { return options.has("--solve") || options.has("--assess"); }

void SolveVerb::configure(Options& options, EngineConfig& config) {
    // Launch::from has already filled in the default directory; only one named on the command line
    // is kept.
    if (!options.has("--data-dir")) config.dataDir.clear();
    options.set("--offline", "");
    config.silent = true; // what a player does never depends on what is heard
}

int SolveVerb::run(const Launch& launch) {
    Engine engine(launch.config);
    if (const auto status = launch.open(engine)) return *status;
    const int status = LevelSolver::run(engine, launch.config.options, launch.opened);
    AudioClip::finishPreparing();
    return status;
}

} // namespace bq
