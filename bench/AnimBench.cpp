// One frame of 500 ball bodies on their state machine and 200 skeletal clouds.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/SkeletonAnimation.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace {

// With allSystems off and only AnimSystem named, the figure is the cost of animating plus the
// core's own frame step.
void BM_FrameOf500AnimatorsAnd200Skeletons(benchmark::State& state) {
    bq::Log::setEchoToStderr(false);
    bq::EngineConfig config;
    config.allSystems = false;
    config.systems = {"AnimSystem"};
    bq::Engine engine(config);
    bq::Scene& scene = engine.activeScene();
    std::vector<bq::Animator*> bodies;
    for (int i = 0; i < 500; ++i) {
        bq::SceneObject& body = scene.createObject("idle1");
        scene.createObject("Circle", &body);
        auto& a = body.addComponent<bq::Animator>();
        a.setController("ball_idle1.json");
        // The scene holds the components and these are plain pointers to them, so no body may be
        // destroyed while the loop below still uses the list.
        bodies.push_back(&a);
    }
    for (int i = 0; i < 200; ++i) {
        bq::SceneObject& cloud = scene.createObject("cloud");
        scene.createObject("body", &cloud);
        auto& s = cloud.addComponent<bq::SkeletonAnimation>();
        s.setSkeletonDataAsset("skeletons/cloud.json");
        s.state().setAnimation(0, "idle", true);
    }
    // First-time work falls in these frames, before the allocation count is read.
    for (int i = 0; i < 3; ++i)
        engine.frame();

    const std::size_t before = bq::bench::allocations();
    // This also sets the phase of the jump flag. The division by 30 is a whole-number one, so ball
    // 0 has it true in frames 0 to 29 and false in 30 to 59, with ball 1 the other way round.
    std::size_t frames = 0;
    for (auto _ : state) {
        // Half the balls in flight, so both states and their transitions are exercised.
        for (std::size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->setBool("jump", ((frames / 30) + i) % 2 == 0);
        engine.frame();
        ++frames;
    }
    // The difference covers the setBool calls as well as the frames.
    const std::size_t allocated = bq::bench::allocations() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameOf500AnimatorsAnd200Skeletons)->Unit(benchmark::kMicrosecond);

} // namespace
