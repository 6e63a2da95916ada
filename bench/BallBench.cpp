// The trajectory preview at its largest (101 path points, 50 probe queries), one frame of the
// test course with the ball in flight, headless and without drawing, and the heap allocations of
// steady frames of level 6, simulated and drawn, with the ball in flight.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <tuple>

#include "AllocationCounter.hpp"
#include "Goal.hpp"
#include "game/audio/AudioPoolManager.hpp"
#include "game/audio/AudioSourceController.hpp"
#include "game/ball/TrajectoryController.hpp"
#include "game/camera/FollowCamera.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/ui/PauseMenu.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace {

std::unique_ptr<bq::Engine> engine(std::vector<std::string> systems) {
    bq::Log::setEchoToStderr(false);
    bq::EngineConfig config;
    config.allSystems = false;
    config.systems = std::move(systems);
    return std::make_unique<bq::Engine>(config);
}

void BM_PreviewFrameAtItsLargest(benchmark::State& state) {
    auto e = engine({"PhysicsSystem"});
    e->loadSceneNow(std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "../tests/data/ball/preview.json");
    bq::SceneObject& o = *e->find("Falling");
    o.transform().setPosition({0, 500, 0}); // never reaches y 0: all 100 steps, every odd point probed
    auto& preview = *o.getComponent<bq::BallTrajectory::TrajectoryController>();
    // Ground the probe meets (none of it marked), so the queries find something to reject.
    for (int i = 0; i < 30; ++i) {
        bq::SceneObject& g = e->activeScene().createObject("Ground");
        g.setTag("ground");
        g.transform().setPosition({1.0f + i * 0.5f, 500.0f - i * 0.05f, 0});
        g.addComponent<bq::BoxCollider2D>().setSize({0.6f, 0.4f});
    }
    bq::PauseMenu::setEasyMode(true);
    preview.ApplyVelocity(bq::Vec2{3, 0});
    e->frame();
    e->frame();
    if (preview.path().size() != 101) state.SkipWithError("the path is not at its largest");
    for (auto _ : state) {
        preview.ApplyVelocity(bq::Vec2{3, 0});
        preview.update();
        benchmark::DoNotOptimize(preview.path().data());
    }
    state.counters["points"] = static_cast<double>(preview.path().size());
    state.counters["dots"] = static_cast<double>(preview.dots().size());
}
BENCHMARK(BM_PreviewFrameAtItsLargest)->Unit(benchmark::kMicrosecond);

void BM_CourseFrameBallInFlight(benchmark::State& state) {
    auto e = engine({"InputSystem", "PhysicsSystem", "AnimSystem", "AudioSystem", "UiSystem"});
    e->loadSceneNow(std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "scenes/course.json");
    for (int i = 0; i < 300; ++i)
        e->frame(); // past the countdown and the glide
    bq::SceneObject& ball = *e->findWithTag("ball");
    auto& body = *ball.getComponent<bq::Rigidbody2D>();
    const auto relaunch = [&] {
        ball.transform().setPosition({-4, 9, 0});
        body.setVelocity({4, 3});
    };
    relaunch();
    e->frame();
    if (body.velocity().length() < 1) state.SkipWithError("the ball is not in flight");
    for (auto _ : state) {
        if (ball.transform().position().y < 6) {
            state.PauseTiming();
            relaunch();
            state.ResumeTiming();
        }
        e->frame();
    }
}
BENCHMARK(BM_CourseFrameBallInFlight)->Unit(benchmark::kMicrosecond);

// Launches and landings on the test course with the preferences on disk, as in play: the longest
// frame of each shot (the save of the jump count falls in it).
void BM_LongestFrameInPlay(benchmark::State& state) {
    bq::Log::setEchoToStderr(false);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("bonquil-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    bq::EngineConfig config;
    config.allSystems = false;
    config.systems = {"InputSystem", "PhysicsSystem", "AnimSystem", "AudioSystem", "UiSystem"};
    config.dataDir = dir;
    double longest = 0;
    {
        bq::Engine e(config);
        e.loadSceneNow(std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "scenes/course.json");
        if (auto* follow = e.find("Main Camera")->getComponent<bq::FollowCamera>()) {
            follow->countdownValue = 0;
            follow->lerpTime = 0;
        }
        for (int i = 0; i < 60; ++i)
            e.frame();
        bq::SceneObject& ball = *e.findWithTag("ball");
        auto& input = *e.system<bq::InputSystem>();
        bq::bench::Stopwatch watch;
        for (auto _ : state) {
            // A short shot up and to the right, released after a tenth of a second of aiming.
            const bq::Vec2 at = ball.transform().position().xy(), to = at + bq::Vec2{-1.2f, -1.0f};
            nlohmann::json events = nlohmann::json::array();
            const float t = input.scriptTime();
            for (const auto& [after, type, p] :
                 {std::tuple{0.05f, "down", at}, std::tuple{0.15f, "move", to}, std::tuple{0.3f, "up", to}})
                events.push_back({{"t", t + after}, {"type", type}, {"x", p.x}, {"y", p.y}, {"space", "world"}});
            input.play(bq::InputScript::parse({{"events", events}}, "bench"), "bench");
            for (int f = 0; f < 150; ++f) {
                watch.start();
                e.frame();
                watch.stop();
            }
        }
        longest = watch.longestMs();
        state.counters["launches"] = e.prefs().getInt(bq::PrefsKeys::JumpCount);
        state.counters["longest_ms"] = longest;
        state.counters["mean_ms"] = watch.meanMs();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    bq::bench::goal(state, "longest frame in play", longest, 1, " ms");
}
BENCHMARK(BM_LongestFrameInPlay)->Iterations(12)->Unit(benchmark::kMillisecond);

constexpr int kSteadyFrames = 900;

// Argument 1: every frame drawn, as in a window.
void BM_SteadyFrameAllocationsLevel6(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    auto e = engine(
        {"InputSystem", "PhysicsSystem", "AnimSystem", "AudioSystem", "UiSystem", "LocaleSystem", "RenderSystem"});
    e->loadSceneNow(7); // level n is build index n + 1
    for (int i = 0; i < 400; ++i)
        e->frame(); // past the countdown and the glide
    bq::SceneObject& ball = *e->findWithTag("ball");
    auto& body = *ball.getComponent<bq::Rigidbody2D>();
    const bq::Vec3 start = ball.transform().position();
    const auto relaunch = [&] {
        ball.transform().setPosition(start + bq::Vec3{0, 6, 0});
        body.setVelocity({3, 4});
    };
    // The same flights once first, so pools and lists have grown to what they need: what is
    // measured is the steady state, not a first time.
    for (int i = 0; i < kSteadyFrames; ++i) {
        if (i % 90 == 0) relaunch();
        if (drawn) e->requestDraw();
        e->frame();
    }
    const auto& audio = *e->system<bq::AudioSystem>();
    long frames = 0, allocating = 0, allocations = 0, inFlight = 0;
    for (auto _ : state) {
        if (frames % 90 == 0) relaunch();
        const int sounds = audio.playingSources();
        const std::size_t played = bq::AudioPoolManager::handedOut();
        const std::size_t objects = e->activeScene().objects().size();
        const std::size_t before = bq::bench::allocations();
        if (drawn) e->requestDraw();
        e->frame();
        const std::size_t made = bq::bench::allocations() - before;
        ++frames;
        inFlight += body.velocity().length() > 0.5f;
        // A sound played, or anything else made, may allocate: only steady frames count.
        if (audio.playingSources() > sounds || bq::AudioPoolManager::handedOut() != played ||
            e->activeScene().objects().size() != objects)
            continue;
        allocations += static_cast<long>(made);
        allocating += made > 0;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["in_flight"] = static_cast<double>(inFlight) / static_cast<double>(frames);
    if (allocating > 0) {
        const std::string what = std::to_string(allocating) + " of " + std::to_string(frames) + " " +
                                 (drawn ? "drawn" : "simulated") + " frames ALLOCATE (" + std::to_string(allocations) +
                                 " heap allocations)";
        state.SkipWithError(what.c_str());
        return;
    }
    bq::bench::goal(state, drawn ? "allocations per drawn frame" : "allocations per frame", 0, 0);
}
BENCHMARK(BM_SteadyFrameAllocationsLevel6)->Arg(0)->Arg(1)->Iterations(kSteadyFrames)->Unit(benchmark::kMicrosecond);

} // namespace
