// Loading the largest of the first six level maps (on top of the level template, when there is one)
// into a fresh scene, with the systems a level's objects register with. Goal: under 10 ms.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneFile.hpp"

namespace {

std::filesystem::path largestMap(bq::Engine& engine) {
    std::filesystem::path best;
    std::size_t most = 0;
    for (int n = 1; n <= 6; ++n) {
        const auto file = engine.asset(bq::SceneManager::scenePath(n + 1));
        const auto map = bq::SceneFile::readJson(file);
        std::size_t count = 0;
        for (const auto& layer : map["layers"]) count += layer.value("objects", nlohmann::json::array()).size();
        if (count > most) {
            most = count;
            best = file;
        }
    }
    return best;
}

void BM_LoadLargestLevel(benchmark::State& state) {
    bq::Log::setEchoToStderr(false);
    bq::EngineConfig config;
    config.allSystems = false;
    config.systems = {"PhysicsSystem", "AnimSystem", "RenderSystem"};
    bq::Engine engine(config);
    const auto file = largestMap(engine);
    engine.loadSceneNow(file); // warms the prefab cache, as the first level of a run does
    for (auto _ : state) {
        engine.loadSceneNow(file);
        benchmark::DoNotOptimize(engine.activeScene().objects().size());
    }
    state.SetLabel(file.filename().string() + ", " + std::to_string(engine.activeScene().objects().size()) + " objects");
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

} // namespace
