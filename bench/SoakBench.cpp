// An hour of game time in level 1 with a shot every two seconds, headless: memory and frame time
// in the first and the last minute should be the same, so a long session stays flat. It runs in a
// process of its own: what the benchmarks before it hold is not its memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <nlohmann/json.hpp>

#include "Alone.hpp"
#include "game/common/PrefsKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputSystem.hpp"

namespace {

// A short pull straight down: released, the ball hops up and comes down where it was, so an hour of
// shots never meets the level's hazards or its gate.
void shoot(bq::Engine& e, bq::Vec2 ball) {
    bq::InputSystem& input = *e.system<bq::InputSystem>();
    const double t = input.scriptTime();
    nlohmann::json events = nlohmann::json::array();
    const auto at = [&](double after, const char* type, bq::Vec2 p) {
        events.push_back({{"t", t + after}, {"type", type}, {"x", p.x}, {"y", p.y}, {"space", "world"}});
    };
    at(0.05, "down", ball);
    at(0.15, "move", {ball.x, ball.y - 0.6f});
    at(0.25, "move", {ball.x, ball.y - 1.2f});
    at(0.35, "up", {ball.x, ball.y - 1.2f});
    input.play(bq::InputScript::parse({{"events", events}}, "soak"), "soak");
}

void BM_SoakOneLevel(benchmark::State& state) {
    if (!bq::bench::inOwnProcess(state, "BM_SoakOneLevel")) {
        for (auto _ : state) {
        }
        return;
    }
    const int minutes = static_cast<int>(state.range(0));
    bq::Log::setEchoToStderr(false);
    bq::EngineConfig config;
    config.allSystems = false;
    config.systems = {"InputSystem", "PhysicsSystem", "AnimSystem", "AudioSystem", "UiSystem"};
    auto e = std::make_unique<bq::Engine>(config);
    e->loadSceneNow(2); // level 1
    constexpr int kFramesPerMinute = 60 * 60, kShotEvery = 120;
    double startMs = 0, endMs = 0, startMb = 0, endMb = 0;
    const int before = e->prefs().getInt(bq::PrefsKeys::JumpCount);
    for (auto _ : state) {
        for (int minute = 0; minute < minutes; ++minute) {
            const auto from = std::chrono::steady_clock::now();
            for (int f = 0; f < kFramesPerMinute; ++f) {
                if (f % kShotEvery == 0)
                    if (bq::SceneObject* ball = e->findWithTag("ball")) shoot(*e, ball->transform().position().xy());
                e->frame();
            }
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count() /
                kFramesPerMinute;
            if (minute == 0) {
                startMs = ms;
                startMb = bq::bench::residentMegabytes();
            }
            endMs = ms;
            endMb = bq::bench::residentMegabytes();
        }
    }
    state.counters["shots"] = e->prefs().getInt(bq::PrefsKeys::JumpCount) - before;
    state.counters["frame_ms_first_minute"] = startMs;
    state.counters["frame_ms_last_minute"] = endMs;
    state.counters["rss_mb_first_minute"] = startMb;
    state.counters["rss_mb_last_minute"] = endMb;
}
BENCHMARK(BM_SoakOneLevel)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
