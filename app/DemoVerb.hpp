#pragma once

namespace bq {

class Options;
struct Launch;

/// `--demo`: a short headless run of level 1 with a few scripted shots, printing what a watcher
/// would see: each launch, each landing and the arrival at the gate.
class DemoVerb {
public:
    /// The demo's own shots, unless the command line names a script, a scene or a level.
    static void configure(Options& options);
    /// The run's exit status.
    static int run(const Launch& launch);
};

} // namespace bq
