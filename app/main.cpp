// The program's entry: parse the command line and hand it to the verb it asks for.
#include <iostream>
#include <string>
#include <vector>

#include "app/CheckLevelVerb.hpp"
#include "app/DemoVerb.hpp"
#include "app/Launch.hpp"
#include "app/PlayLoop.hpp"
#include "app/PlayVerb.hpp"
#include "app/SolveVerb.hpp"
#include "app/WatchVerb.hpp"
#include "platform/core/CommandLine.hpp"

// The order of the tests decides which verb wins when several are asked for: help, then the level
// check, then solve, demo, watch and plain play. A demo with --watch therefore goes to DemoVerb.
int main(int argc, char** argv) {
    using namespace bq;
    Options options;
    try {
        options = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        return usageError(e.what());
    }
    if (options.has("--help")) {
        std::cout << CommandLine::usage();
        return 0;
    }
    // Handled before Launch::from, so none of the launch's checks or settings apply to it.
    if (options.has("--check-level")) return CheckLevelVerb::run(options.value("--check-level"));

    const std::optional<Launch> launch = Launch::from(std::move(options));
    // Launch::from has already printed the reason and the usage.
    if (!launch) return 2;
    PlayLoop::catchStopSignals();
    if (launch->solve) return SolveVerb::run(*launch);
    if (launch->demo) return DemoVerb::run(*launch);
    if (launch->config.options.has("--watch")) return WatchVerb::run(*launch);
    return PlayVerb::run(*launch);
}
