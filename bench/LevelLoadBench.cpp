// Loading the shipped level with the most objects (on top of the level template, when there is one)
// into a fresh scene, with the systems a level's objects register with; a simulated frame of it;
// and the first start of the game with an empty data directory.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Goal.hpp"
#include "Levels.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneFile.hpp"

namespace {

void BM_LoadLargestLevel(benchmark::State& state) {
    bq::Log::setEchoToStderr(false);
    bq::EngineConfig config;
    config.allSystems = false;
    config.systems = {"PhysicsSystem", "AnimSystem", "RenderSystem"};
    bq::Engine engine(config);
    const auto map = bq::bench::largestLevel(engine);
    engine.loadSceneNow(map.file); // warms the prefab cache, as the first level of a run does
    bq::bench::Stopwatch watch;
    for (auto _ : state) {
        watch.start();
        engine.loadSceneNow(map.file);
        watch.stop();
        benchmark::DoNotOptimize(engine.activeScene().objects().size());
    }
    bq::bench::goal(state,
                    ("level " + std::to_string(map.level) + " (" +
                     std::to_string(engine.activeScene().objects().size()) + " objects) load")
                        .c_str(),
                    watch.meanMs(), 1, " ms");
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

void BM_SimulatedFrameOfLargestLevel(benchmark::State& state) {
    bq::Log::setEchoToStderr(false);
    bq::EngineConfig config = bq::bench::levelEngine();
    bq::Engine engine(config);
    const auto map = bq::bench::largestLevel(engine);
    engine.loadSceneNow(map.file);
    for (int i = 0; i < 120; ++i)
        engine.frame();
    bq::bench::Stopwatch watch;
    for (auto _ : state) {
        watch.start();
        engine.frame();
        watch.stop();
    }
    bq::bench::goal(state, ("level " + std::to_string(map.level) + ", simulated frame").c_str(), watch.meanMs() * 1000,
                    10, " us");
}
BENCHMARK(BM_SimulatedFrameOfLargestLevel)->Unit(benchmark::kMicrosecond);

// From nothing to the first frame of the start scene, as `bonquil` starts: every sound is made
// anew (nothing in the data directory, nothing kept in the process).
void BM_FirstStartWithAnEmptyDataDirectory(benchmark::State& state) {
    bq::Log::setEchoToStderr(false);
    bq::bench::Stopwatch watch;
    for (auto _ : state) {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() /
            ("bonquil-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        bq::AudioClip::forgetRendered();
        bq::EngineConfig config;
        config.dataDir = dir;
        watch.start();
        {
            bq::Engine engine(config);
            bq::AudioClip::prepareAll(engine.asset(bq::SceneManager::scenePath(bq::SceneManager::kStartScene)));
            engine.loadSceneNow(bq::SceneManager::kStartScene);
            engine.frame();
            watch.stop();
            state.PauseTiming();
            bq::AudioClip::finishPreparing();
        }
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        state.ResumeTiming();
    }
    bq::bench::goal(state, "first start to the first frame", watch.meanMs(), 150, " ms");
}
BENCHMARK(BM_FirstStartWithAnEmptyDataDirectory)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
