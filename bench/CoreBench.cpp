// One frame of a scene with 1,000 objects, each with one component whose frame step does nothing.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace {

class Idle : public bq::Component {
public:
    void update() override { benchmark::DoNotOptimize(this); }
};

void BM_FrameOf1000IdleObjects(benchmark::State& state) {
    bq::Log::setEchoToStderr(false);
    bq::EngineConfig config;
    config.allSystems = false; // the core alone: no window, physics or audio
    bq::Engine engine(config);
    for (int i = 0; i < 1000; ++i)
        engine.activeScene().createObject("idle").addComponent<Idle>();
    for (int i = 0; i < 3; ++i)
        engine.frame(); // starts run, lists settle

    const std::size_t before = bq::bench::allocations();
    std::size_t frames = 0;
    for (auto _ : state) {
        engine.frame();
        ++frames;
    }
    const std::size_t allocated = bq::bench::allocations() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameOf1000IdleObjects)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
