/*
 * Plays like an ordinary run, but refuses a scene that is not a level map and slows a headless
 * loop to screen pace. The reloading itself is set up by Launch::open.
 */
#include "app/WatchVerb.hpp"

#include "app/Launch.hpp"
#include "app/PlayLoop.hpp"

namespace bq {

BQ_OPTION("--watch", "",
          "with --scene FILE or --level N: reload the map in place whenever it changes on disk, printing the "
          "level check's verdict; a map that fails shows its problems on screen and the last good one plays on");

std::optional<std::string> WatchVerb::refusal(const Options& options, const std::filesystem::path& opened) {
    // With no scene named, the path is empty and so is its extension, so a bare --watch is refused
    // too.
    if (options.has("--watch") && opened.extension() != ".tmj")
        return "--watch needs a level map to follow: --scene FILE.tmj or --level N";
    return std::nullopt;
}

// DemoVerb asks this as well, since a demo can be watched.
bool WatchVerb::paced(const Launch& launch) { return launch.config.headless && launch.config.options.has("--watch"); }

int WatchVerb::run(const Launch& launch) {
    Engine engine(launch.config);
    if (const auto status = launch.open(engine)) return *status;
    PlayLoop loop(engine, launch);
    loop.paced = paced(launch);
    loop.play();
    return loop.finish();
}

} // namespace bq
