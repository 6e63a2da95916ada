// The verbs of the native build that a browser has no use for or cannot run (the solver copies
// the process, the watcher reads a designer's files, the check replays a solution): the browser
// build refuses them with a clear line instead of carrying them.
#include <iostream>
#include <optional>
#include <string>

#include "app/CheckLevelVerb.hpp"
#include "app/SolveVerb.hpp"
#include "app/WatchVerb.hpp"
#include "platform/core/CommandLine.hpp"
#include "platform/core/Engine.hpp"

namespace bq {

namespace {
int refuse(const char* what) {
    std::cerr << "bonquil: " << what << " is not in the browser build\n";
    return 2;
}
} // namespace

bool SolveVerb::wanted(const Options& options) { return options.has("--solve") || options.has("--assess"); }
void SolveVerb::configure(Options&, EngineConfig&) {}
int SolveVerb::run(const Launch&) { return refuse("--solve and --assess"); }

std::optional<std::string> WatchVerb::refusal(const Options& options, const std::filesystem::path&) {
    if (options.has("--watch")) return std::string("--watch is not in the browser build");
    return std::nullopt;
}
bool WatchVerb::paced(const Launch&) { return false; }
int WatchVerb::run(const Launch&) { return refuse("--watch"); }

int CheckLevelVerb::run(const std::string&) { return refuse("--check-level"); }

} // namespace bq
