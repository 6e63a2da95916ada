// A headless frame drawing 500 sprites at 1280x720 with SDL's software renderer, and a drawn
// frame of level 3 as headless screenshots and clips draw it.
#include <benchmark/benchmark.h>

#include "Levels.hpp"

#include "AllocationCounter.hpp"
#include "Goal.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace {

void BM_HeadlessFrameOf500Sprites(benchmark::State& state) {
    bq::Log::setEchoToStderr(false);
    bq::EngineConfig config;
    config.allSystems = false;
    config.systems = {"RenderSystem"};
    config.width = 1280;
    config.height = 720;
    bq::Engine engine(config);
    bq::Scene& scene = engine.activeScene();
    scene.createObject("Main Camera").addComponent<bq::Camera>().transform().setPosition({0, 0, -10});

    // A fixed scatter of the shapes a level uses, each about half a unit to two units across.
    const bq::ShapeKind kinds[] = {bq::ShapeKind::Circle, bq::ShapeKind::RoundedBox, bq::ShapeKind::Box,
                                   bq::ShapeKind::Capsule, bq::ShapeKind::Polygon};
    // A fixed seed gives every run the same scene, so times and triangle counts can be compared
    // between runs.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // The product wraps at 32 bits, which unsigned arithmetic allows. The top 24 bits are
        // kept, as many as a float holds exactly, so the largest result is 16777215 / 16777216 and
        // 1 is never reached.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 500; ++i) {
        bq::SceneObject& o = scene.createObject("sprite");
        // x runs from -8.5 to 8.5 and y from -4.5 to 4.5. Values inside braces are evaluated left
        // to right, so x takes the first number and y the second with any compiler; plain function
        // arguments would not promise that.
        o.transform().setPosition({next() * 17 - 8.5f, next() * 9 - 4.5f, 0});
        o.transform().setRotation(next() * 360);
        auto& r = o.addComponent<bq::SpriteRenderer>();
        // The cycles of 5 shapes, 3 for the gradient and 4 for the outline share no factor, so
        // every combination of them turns up within 60 sprites.
        r.sprite.shape.kind = kinds[i % 5];
        r.sprite.shape.size = {0.5f + next() * 1.5f, 0.5f + next() * 1.5f};
        r.sprite.shape.gradient = i % 3 == 0 ? bq::GradientKind::Vertical : bq::GradientKind::None;
        r.sprite.shape.outlineWidth = i % 4 == 0 ? 0.05f : 0.0f;
        r.sprite.fill = {static_cast<std::uint8_t>(next() * 255), static_cast<std::uint8_t>(next() * 255), 200, 255};
        r.color.a = i % 2 ? 255 : 180; // half of them blend
        r.sortingOrder = i % 7;
    }
    // These frames are drawn too, so that what the first draws set up is not counted below.
    for (int i = 0; i < 3; ++i) {
        engine.requestDraw();
        engine.frame();
    }

    const std::size_t before = bq::bench::allocations();
    std::size_t frames = 0;
    for (auto _ : state) {
        // The request is made anew for each frame; a headless frame without one is simulated but
        // not drawn.
        engine.requestDraw();
        engine.frame();
        ++frames;
    }
    const auto* render = engine.system<bq::RenderSystem>();
    // Both figures are those of the last frame, which can stand for the rest because nothing here
    // moves the sprites.
    state.counters["triangles"] = static_cast<double>(render->lastTriangles());
    state.counters["draw_calls"] = static_cast<double>(render->lastDrawCalls());
    state.counters["allocs_per_frame"] =
        static_cast<double>(bq::bench::allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_HeadlessFrameOf500Sprites)->Unit(benchmark::kMillisecond);

void BM_DrawnFrameOfLevel3(benchmark::State& state) {
    bq::Log::setEchoToStderr(false);
    bq::EngineConfig config = bq::bench::levelEngine();
    bq::Engine engine(config);
    engine.loadSceneNow(4); // level n is build index n + 1
    for (int i = 0; i < 60; ++i)
        engine.frame();
    const auto* render = engine.system<bq::RenderSystem>();
    bq::bench::Stopwatch watch;
    for (auto _ : state) {
        // Timed by hand as well, because the goal's label needs the mean as a number before the
        // library prints its own.
        watch.start();
        engine.requestDraw();
        engine.frame();
        watch.stop();
    }
    state.counters["triangles"] = static_cast<double>(render->lastTriangles());
    state.counters["draw_calls"] = static_cast<double>(render->lastDrawCalls());
    bq::bench::goal(state, "drawn frame of level 3", watch.meanMs(), 4, " ms");
}
BENCHMARK(BM_DrawnFrameOfLevel3)->Unit(benchmark::kMillisecond);

// Every malloc of the process, the libraries' included, in a steady drawn frame of level N on the
// headless software path.
void BM_MallocsPerDrawnFrame(benchmark::State& state) {
    // The argument is the level's number, one less than its build index: 4 loads scene 5.
    const int level = static_cast<int>(state.range(0));
    bq::Log::setEchoToStderr(false);
    bq::EngineConfig config = bq::bench::levelEngine();
    bq::Engine engine(config);
    engine.loadSceneNow(level + 1);
    // Drawn like the measured ones, so buffers have grown before the count starts.
    for (int i = 0; i < 120; ++i) {
        engine.requestDraw();
        engine.frame();
    }
    const std::size_t before = bq::bench::mallocs();
    long frames = 0;
    for (auto _ : state) {
        engine.requestDraw();
        engine.frame();
        ++frames;
    }
    // Worked out before the counter and the label are made, since building those may call malloc
    // too.
    const double perFrame = static_cast<double>(bq::bench::mallocs() - before) / static_cast<double>(frames);
    state.counters["mallocs_per_frame"] = perFrame;
    bq::bench::goal(state, ("level " + std::to_string(level) + ", mallocs per drawn frame").c_str(), perFrame, 2);
}
// The fixed 300 iterations spread a rare burst over the run: 600 mallocs in all are 2 per frame
// and meet the goal, 601 miss it.
BENCHMARK(BM_MallocsPerDrawnFrame)->Arg(4)->Arg(6)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
