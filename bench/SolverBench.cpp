// The level solver: the frames it simulates a second on one core (the designers wait on it), and
// the wall time it takes over levels 1 to 6 on every core.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/CommandLine.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "tools/designer/LevelStart.hpp"
#include "tools/solver/LevelSolver.hpp"

namespace {

struct Summary {
    bool solved = false;
    int shots = 0;
    long candidates = 0, frames = 0;
    double seconds = 0;
    double cpuSeconds = 0; // of the search, in the solving process and all its copies
    long restoredPages = 0;
};

double childCpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_CHILDREN, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

/// Solves level `n` as `--solve --level n` would, in a child process: the game's shared flags
/// start fresh for each level, as they do in a run of the game.
Summary solveLevel(int n, int workers) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::fflush(nullptr);
    const double cpuBefore = childCpuSeconds();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        bq::Log::setEchoToStderr(false);
        bq::Options options;
        options.set("--offline", "");
        bq::EngineConfig config;
        config.headless = true;
        config.silent = true;
        config.options = options;
        Summary s;
        {
            bq::Engine engine(config);
            bq::AudioClip::prepareAll(engine.asset(bq::SceneManager::scenePath(bq::SceneManager::kStartScene)));
            engine.loadSceneNow(bq::SceneManager::kStartScene);
            const std::filesystem::path level = engine.asset(bq::SceneManager::scenePath(n + 1));
            bq::LevelStart::install(engine, options, level);
            engine.loadSceneNow(n + 1);
            bq::LevelSolver::Settings settings;
            settings.workers = workers;
            bq::LevelSolver solver(engine, settings);
            const bq::LevelSolver::Result r = solver.solve();
            s = {r.solved, static_cast<int>(r.best.shots.size()), r.candidates, r.frames, r.seconds, r.cpuSeconds};
        }
        const bool whole = ::write(fds[1], &s, sizeof s) == static_cast<ssize_t>(sizeof s);
        ::_exit(whole ? 0 : 1);
    }
    ::close(fds[1]);
    Summary s;
    if (::read(fds[0], &s, sizeof s) != static_cast<ssize_t>(sizeof s)) s = {};
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The search's own figure leaves out the start (the level's load, its sounds made).
    if (s.cpuSeconds <= 0) s.cpuSeconds = childCpuSeconds() - cpuBefore;
    return s;
}

// One process trying one shot after another: what a core gives the search.
void BM_SolverFramesPerSecondOnOneCore(benchmark::State& state) {
    Summary s;
    for (auto _ : state)
        s = solveLevel(2, 1);
    // On a shared machine the wall clock counts other programs' turns too; the processor time of
    // the solver and its copies is what one core of its own would take.
    const double fps = s.cpuSeconds > 0 ? static_cast<double>(s.frames) / s.cpuSeconds : 0;
    const double wallFps = s.seconds > 0 ? static_cast<double>(s.frames) / s.seconds : 0;
    state.counters["frames_per_cpu_s"] = fps;
    state.counters["frames_per_wall_s"] = wallFps;
    state.counters["candidates"] = static_cast<double>(s.candidates);
    char text[200];
    std::snprintf(text, sizeof text,
                  "level 2 %s: %.0f simulated frames a second of one core (%.0f of the wall clock), goal >= 100000: %s",
                  s.solved ? "solved" : "NOT SOLVED", fps, wallFps, fps >= 100000 ? "met" : "MISSED");
    state.SetLabel(text);
}
BENCHMARK(BM_SolverFramesPerSecondOnOneCore)->Unit(benchmark::kSecond)->Iterations(1);

// Levels 1 to 6 on every core: the wall time a designer waits for each.
void BM_SolveLevels1To6(benchmark::State& state) {
    std::string text;
    for (auto _ : state) {
        text.clear();
        for (int n = 1; n <= 6; ++n) {
            const Summary s = solveLevel(n, 0);
            char part[80];
            std::snprintf(part, sizeof part, "%s%d: %s %.1f s", n > 1 ? ", " : "", n,
                          s.solved ? (std::to_string(s.shots) + " shots").c_str() : "UNSOLVED", s.seconds);
            text += part;
            state.counters["level" + std::to_string(n) + "_s"] = s.seconds;
        }
    }
    state.SetLabel(text);
}
BENCHMARK(BM_SolveLevels1To6)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
