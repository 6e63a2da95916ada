// The game's entry point: parse the command line, start the engine, play, report.
#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/common/PrefsKeys.hpp"
#include "game/level/EndLevel.hpp"
#include "game/level/LevelStart.hpp"
#include "game/level/MapWatcher.hpp"
#include "game/lives/HeartsManager.hpp"
#include "game/ui/PauseMenu.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/CommandLine.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Paths.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/TiledMap.hpp"
#include "platform/core/Time.hpp"
#include "tools/solver/LevelSolver.hpp"
#include "tools/solver/SolutionCheck.hpp"

namespace bq {
BQ_OPTION("--check-level", "FILE", "check a level map, print every problem and exit (status 1 when there are any)");
} // namespace bq

namespace {

/// Checks one map with an engine of no systems; the printout is the exit's whole output.
int checkLevel(const std::string& file) {
    bq::EngineConfig config;
    config.headless = true;
    config.allSystems = false;
    bq::Engine engine(config);
    const std::vector<std::string> problems = bq::TiledMap::check(file);
    for (const std::string& p : problems)
        std::cout << p << "\n";
    if (!problems.empty()) return 1;
    std::cout << file << ": ok\n";
    // A map's solution goes stale with an edit; say so while the designer is looking.
    if (std::filesystem::path(file).extension().string() != ".tmj") return 0;
    const bq::SolutionCheck::Verdict v =
        bq::SolutionCheck::check(file, bq::LevelSolver::solutionFor(file), bq::SolutionCheck::self());
    std::cout << v.line << "\n";
    return v.kind == bq::SolutionCheck::Kind::Stale ? 1 : 0;
}

/// Sleeps until a frame's worth of real time (1/60 s) after the last one is due.
void pace(std::chrono::steady_clock::time_point& due) {
    using namespace std::chrono;
    due += duration_cast<steady_clock::duration>(duration<double>(bq::Time::kVirtualFrame));
    const auto now = steady_clock::now();
    if (due < now - milliseconds(100)) due = now; // fell behind: no burst of frames to catch up
    std::this_thread::sleep_until(due);
}

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

bool writeReport(const std::string& file, const nlohmann::json& report) {
    std::ofstream out(file, std::ios::trunc);
    out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    out.close();
    if (!out) {
        bq::Log::error("report ", file, ": could not be written");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    using namespace bq;
    Options options;
    try {
        options = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::cerr << "bonquil: " << e.what() << "\n" << CommandLine::usage();
        return 2;
    }
    if (options.has("--help")) {
        std::cout << CommandLine::usage();
        return 0;
    }

    if (options.has("--check-level")) return checkLevel(options.value("--check-level"));

    // The scene the command line opens, which --watch follows and --start-at places the ball in.
    std::filesystem::path opened;
    if (options.has("--scene"))
        opened = options.value("--scene");
    else if (options.has("--level"))
        opened = std::filesystem::path(BONQUIL_SOURCE_ASSETS) /
                 SceneManager::scenePath(static_cast<int>(options.intValue("--level", 1)) + 1);
    else if (options.has("--demo"))
        opened = std::filesystem::path(BONQUIL_SOURCE_ASSETS) / SceneManager::scenePath(SceneManager::kFirstLevel);
    auto usageError = [](const std::string& what) {
        std::cerr << "bonquil: " << what << "\n" << CommandLine::usage();
        return 2;
    };
    if (options.has("--watch") && opened.extension() != ".tmj")
        return usageError("--watch needs a level map to follow: --scene FILE.tmj or --level N");
    if (options.has("--start-at") && opened.empty())
        return usageError("--start-at needs a level: --scene FILE or --level N");
    const bool solve = options.has("--solve") || options.has("--assess");
    if (solve && opened.empty()) return usageError("--solve and --assess need a level: --level N or --scene FILE");

    Log::setDebugEnabled(options.has("--log-debug"));
    EngineConfig config;
    const bool demo = options.has("--demo");
    config.headless = options.has("--headless") || demo || solve;
    config.dataDir =
        options.has("--data-dir") ? std::filesystem::path(options.value("--data-dir")) : Paths::defaultDataDir();
    // The solver plays as a new player would, and its copies of the process must find no
    // service threads mid-work: preferences in memory, no network.
    if (solve) {
        if (!options.has("--data-dir")) config.dataDir.clear();
        options.set("--offline", "");
        config.silent = true; // what a player does never depends on what is heard
    }
    if (options.has("--window")) {
        const std::string w = options.value("--window");
        config.width = std::stoi(w.substr(0, w.find('x')));
        config.height = std::stoi(w.substr(w.find('x') + 1));
    }
    // The demo plays level 1 with a few scripted shots (until the menus exist, no scene means level 1).
    const std::filesystem::path demoShots = std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "levels/demo_level01.json";
    if (demo && !options.has("--input") && !options.has("--scene") && !options.has("--level") &&
        std::filesystem::exists(demoShots))
        options.set("--input", demoShots.string());
    config.options = options;

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    int status = 0;
    {
        Engine engine(config);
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

        if (solve) {
            status = LevelSolver::run(engine, options, opened);
            AudioClip::finishPreparing();
            return status;
        }

        std::optional<long> frames;
        if (options.has("--frames"))
            frames = options.intValue("--frames", 1);
        else if (demo)
            frames = 600; // ten seconds of game time: bounded, as a demo should be
        if (demo)
            Log::info("demo: scene \"", engine.activeScene().name(), "\" (build index ",
                      engine.activeScene().buildIndex(), ") with ", engine.activeScene().objects().size(),
                      " objects; running ", *frames, " frames");

        long done = 0;
        // What a watcher would see: each launch, each landing, and the arrival at the gate.
        int launchCount = engine.prefs().getInt(PrefsKeys::JumpCount), launches = 0;
        float lastVy = 0;
        bool flying = false, atGate = false;
        auto say = [](const std::string& what, const nlohmann::json& ball) {
            std::ostringstream line;
            line.precision(3);
            line << "demo: t=" << Time::time() << " s, " << what << " at (" << ball["x"].get<float>() << ", "
                 << ball["y"].get<float>() << ")";
            Log::info(line.str());
        };
        // A headless watch waits for edits at the pace of a screen instead of spinning through frames.
        const bool paced = config.headless && options.has("--watch");
        auto due = std::chrono::steady_clock::now();
        while (!engine.quitRequested() && !g_stop && (!frames || done < *frames)) {
            engine.frame();
            ++done;
            if (paced) pace(due);
            // A headless level with no frame limit ends once the level is decided.
            if (config.headless && !frames && (EndLevel::winShown || HeartsManager::lost)) break;
            if (!demo) continue;
            const nlohmann::json r = engine.report();
            if (!r.contains("ball")) continue;
            const nlohmann::json& ball = r["ball"];
            const float vy = ball["vy"].get<float>();
            if (const int n = engine.prefs().getInt(PrefsKeys::JumpCount); n != launchCount) {
                launchCount = n;
                flying = true;
                say("launch " + std::to_string(++launches), ball);
            } else if (flying && lastVy < -0.5f && vy > -0.05f) {
                flying = false; // the fall stopped: touched down
                say("landing", ball);
            }
            lastVy = vy;
            if (!atGate && !flying && launches > 0 && r.contains("gate") &&
                std::hypot(ball["x"].get<float>() - r["gate"]["x"].get<float>(),
                           ball["y"].get<float>() - r["gate"]["y"].get<float>()) <= 1.5f) {
                atGate = true;
                say("the ball reaches the gate", ball);
            }
        }
        status = engine.exitStatus();
        if (demo) Log::info("demo: finished after ", done, " frames");
        engine.announceQuit(); // the report then holds what the quit stored
        if (options.has("--report") && !writeReport(options.value("--report"), engine.report())) status = 1;
        AudioClip::finishPreparing(); // what is still being made lands in the cache for the next start
    }
    return status;
}
