// The trajectory preview at its largest (101 path points, 50 probe queries) and one frame of the
// test course with the ball in flight, headless and without drawing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/ball/TrajectoryController.hpp"
#include "game/ui/PauseMenu.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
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
    for (int i = 0; i < 300; ++i) e->frame(); // past the countdown and the glide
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

} // namespace
