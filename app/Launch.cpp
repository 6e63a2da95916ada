#include "app/Launch.hpp"

#include <iostream>

#include "app/DemoVerb.hpp"
#include "app/SolveVerb.hpp"
#include "app/WatchVerb.hpp"
#include "game/ui/PauseMenu.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/InputFile.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Paths.hpp"
#include "tools/designer/LevelStart.hpp"
#include "tools/designer/MapWatcher.hpp"

namespace bq {

namespace {
std::filesystem::path openedScene(const Options& options) {
    if (options.has("--scene")) return options.value("--scene");
    if (options.has("--level"))
        return std::filesystem::path(BONQUIL_SOURCE_ASSETS) /
               SceneManager::scenePath(static_cast<int>(options.intValue("--level", 1)) + 1);
    if (options.has("--demo"))
        return std::filesystem::path(BONQUIL_SOURCE_ASSETS) / SceneManager::scenePath(SceneManager::kFirstLevel);
    return {};
}
} // namespace

int usageError(const std::string& what) {
    std::cerr << "bonquil: " << what << "\n" << CommandLine::usage();
    return 2;
}

std::optional<Launch> Launch::from(Options options) {
    Launch launch;
    launch.opened = openedScene(options);
    if (const auto refused = WatchVerb::refusal(options, launch.opened)) {
        usageError(*refused);
        return std::nullopt;
    }
    if (options.has("--start-at") && launch.opened.empty()) {
        usageError("--start-at needs a level: --scene FILE or --level N");
        return std::nullopt;
    }
    // The message is read a few seconds in, on a worker: a file that cannot be read is refused now,
    // as an unreadable input script is.
    if (options.has("--push-message")) {
        try {
            (void)InputFile::read(options.value("--push-message"), InputFile::kMiB, "a push message");
        } catch (const InputFileError& e) {
            usageError(std::string("--push-message ") + e.what());
            return std::nullopt;
        }
    }
    launch.solve = SolveVerb::wanted(options);
    if (launch.solve && launch.opened.empty()) {
        usageError("--solve and --assess need a level: --level N or --scene FILE");
        return std::nullopt;
    }

    Log::setDebugEnabled(options.has("--log-debug"));
    EngineConfig& config = launch.config;
    launch.demo = options.has("--demo");
    config.headless = options.has("--headless") || launch.demo || launch.solve;
    config.dataDir =
        options.has("--data-dir") ? std::filesystem::path(options.value("--data-dir")) : Paths::defaultDataDir();
    if (launch.solve) SolveVerb::configure(options, config);
    if (options.has("--window")) {
        const std::string w = options.value("--window");
        config.width = std::stoi(w.substr(0, w.find('x')));
        config.height = std::stoi(w.substr(w.find('x') + 1));
    }
    if (launch.demo) DemoVerb::configure(options);
    config.options = std::move(options);
    return launch;
}

std::optional<int> Launch::open(Engine& engine) const {
    const Options& options = config.options;
    // Sounds are made on every core while the start scene loads; it waits only for its own.
    AudioClip::prepareAll(engine.asset(SceneManager::scenePath(SceneManager::kStartScene)));
    // A level opened directly still gets the start scene's long-lived objects (the music
    // manager), as if the player had come through the menus.
    engine.loadSceneNow(SceneManager::kStartScene);
    LevelStart::install(engine, options, opened);
    if (options.has("--scene"))
        engine.loadSceneNow(std::filesystem::path(options.value("--scene")));
    else if (options.has("--level"))
        engine.loadSceneNow(static_cast<int>(options.intValue("--level", 1)) + 1);
    else if (demo)
        engine.loadSceneNow(SceneManager::kFirstLevel); // the demo shows play, not the menu
    if (!LevelStart::error().empty()) return usageError(LevelStart::error());
    // Headless, a scene that would not load is a failed run (a watcher waits for the mended file).
    if (config.headless && engine.lastLoadFailed() && !options.has("--watch")) return 1;
    if (options.has("--watch")) MapWatcher::watch(engine, opened); // after the start: see MapWatcher
    // Easy mode for the scene that opens: its panels start with it on, as a retry keeps it.
    if (options.has("--easy")) {
        PauseMenu::setEasyMode(true);
        for (PauseMenu* menu : engine.findObjectsOfType<PauseMenu>(true))
            menu->defaultEasyModeValue = true;
    }
    return std::nullopt;
}

} // namespace bq
