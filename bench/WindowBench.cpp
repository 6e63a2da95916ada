// A frame of the largest level in a real window, under a virtual display (Xvfb) when one can be
// started: drawn in software into one surface and shown once, and with the accelerated renderer
// (on a machine with no graphics card, a software GL whose threads the processor pays for). Each
// runs in a process of its own with the X11 video driver. Also the resident memory of a headless
// run in that level, alone.
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Alone.hpp"
#include "Goal.hpp"
#include "Levels.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/RenderSystem.hpp"

// Each benchmark here runs in two roles. The first process finds or prepares what the run needs
// and hands over to inOwnProcess, then passes through an empty timing loop; the process that
// measures builds an engine, loads the largest level, lets it settle and takes its figures while
// the engine is still alive. The window benchmark also keeps a display server running around the
// hand-over and passes its name on through the environment. Scratch data folders are deleted only
// after their engine is gone.
extern char** environ;

namespace {

// Sums the time of all threads in this process, so it can grow faster than the wall clock. Only
// the difference of two readings means anything; 1 s and 500000000 ns give 1500 ms.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Tries the PATH entries from left to right and returns the first executable match, or an empty
// path. With "/usr/local/bin:/usr/bin" the first turn tests /usr/local/bin and leaves "/usr/bin",
// which has no colon and so is the last.
std::filesystem::path onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string::npos) break;
        rest = rest.substr(colon + 1);
    }
    return {};
}

/// A virtual display for as long as it lives; `display` is empty when none could be started.
class VirtualDisplay {
public:
    // Starts the server and blocks until it reports its display number through a pipe. Each
    // failure returns early with `display` still empty, which is how the caller learns of it.
    VirtualDisplay() {
        const std::filesystem::path xvfb = onPath("Xvfb");
        if (xvfb.empty()) {
            why = "Xvfb is not installed";
            return;
        }
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child keeps only the write end, whose number it gets as an argument below.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string fd = std::to_string(fds[1]);
        std::string program = xvfb.string();
        std::string screen = "1280x720x24";
        // argv takes pointers to mutable chars, so the words are arrays and strings that live
        // until the spawn call returns.
        char displayfd[] = "-displayfd", screenFlag[] = "-screen", zero[] = "0", nolisten[] = "-nolisten",
             tcp[] = "tcp";
        char* argv[] = {program.data(), displayfd, fd.data(), screenFlag, zero, screen.data(), nolisten, tcp, nullptr};
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            why = "Xvfb could not be started";
            ::close(fds[0]);
            // A failed spawn leaves the pid unspecified; zero keeps the destructor from signalling
            // it.
            pid_ = 0;
            return;
        }
        char number[16] = {};
        // Our own write end is closed by now, so a server that exits early ends this read with 0
        // instead of leaving it waiting.
        const ssize_t n = ::read(fds[0], number, sizeof number - 1); // written once the display is up
        ::close(fds[0]);
        // pid_ stays set here, so the destructor still stops and reaps the server.
        if (n <= 0) {
            why = "Xvfb started no display";
            return;
        }
        // atoi stops at the newline after the number: "99\n" becomes ":99".
        display = ":" + std::to_string(std::atoi(number));
    }
    // The guard matters: kill with pid 0 would signal this process's whole group. Waiting after
    // the signal leaves no zombie behind.
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // A copy would stop the same process a second time.
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    std::string display;
    // This default is what remains when the pipe cannot be made.
    std::string why = "the virtual display failed";

private:
    pid_t pid_ = 0;
};

// Argument 0: the software renderer; 1: the accelerated one.
void BM_WindowFrameOfLargestLevel(benchmark::State& state) {
    const bool gpu = state.range(0) != 0;
    const char* name = gpu ? "window frame, accelerated renderer" : "window frame, software renderer";
    // Tested here, ahead of inOwnProcess, because the display must exist before its name can go
    // into the new process's environment.
    if (!std::getenv("BONQUIL_BENCH_ALONE")) {
        VirtualDisplay display;
        if (display.display.empty()) {
            // Google Benchmark expects the loop to run to its end even when there is nothing to
            // time.
            for (auto _ : state) {
            }
            const std::string text = std::string(name) + ": skipped, no virtual display (" + display.why + ")";
            std::printf("%s\n", text.c_str());
            state.SetLabel(text);
            return;
        }
        bq::bench::inOwnProcess(state, "BM_WindowFrameOfLargestLevel/" + std::to_string(state.range(0)),
                                {{"DISPLAY", display.display}, {"SDL_VIDEODRIVER", "x11"}});
        for (auto _ : state) {
        }
        return;
    }
    bq::Log::setEchoToStderr(false);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bonquil-bench-window-" + std::to_string(::getpid()));
    bq::EngineConfig config;
    config.headless = false;
    config.dataDir = dir;
    config.width = 1280;
    config.height = 720;
    config.options.set("--renderer", gpu ? "gpu" : "software");
    double cpuMs = 0, wallMs = 0;
    long frames = 0;
    std::string renderer;
    {
        // The inner scope destroys the engine before its data folder is removed.
        bq::Engine engine(config);
        const auto map = bq::bench::largestLevel(engine);
        engine.loadSceneNow(map.file);
        // Warm-up frames stay out of both the stopwatch and the processor time.
        for (int i = 0; i < 60; ++i)
            engine.frame();
        bq::bench::Stopwatch watch;
        const double cpuBefore = processCpuMs();
        for (auto _ : state) {
            watch.start();
            engine.frame();
            watch.stop();
            ++frames;
        }
        // An average per frame: 1800 ms over 600 frames is 3 ms.
        cpuMs = (processCpuMs() - cpuBefore) / static_cast<double>(frames);
        wallMs = watch.meanMs();
        // A report without the field gives "?", which fails the comparison below.
        renderer = engine.report()["window"].value("renderer", std::string("?"));
        state.counters["level"] = map.level;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    state.counters["cpu_ms"] = cpuMs;
    state.counters["wall_ms"] = wallMs;
    // Figures from another renderer than the one asked for would be filed under the wrong name, so
    // the run ends as an error.
    if (renderer != (gpu ? "gpu" : "software")) {
        state.SkipWithError(("the window drew with the " + renderer + " renderer").c_str());
        return;
    }
    // The processor time of every thread: a software GL's own threads count too.
    bq::bench::goal(state, (std::string(name) + ", processor time").c_str(), cpuMs, 4, " ms");
}
// A fixed count spares the library's trial runs, each of which would start another display and
// process, and keeps the frame divisor above zero.
BENCHMARK(BM_WindowFrameOfLargestLevel)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_ResidentMemoryHeadlessInLargestLevel(benchmark::State& state) {
    if (!bq::bench::inOwnProcess(state, "BM_ResidentMemoryHeadlessInLargestLevel")) {
        for (auto _ : state) {
        }
        return;
    }
    bq::Log::setEchoToStderr(false);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bonquil-bench-memory-" + std::to_string(::getpid()));
    bq::EngineConfig config; // every system, as a headless run of the game has
    config.dataDir = dir;
    double mb = 0;
    int level = 0;
    for (auto _ : state) {
        bq::Engine engine(config);
        const auto map = bq::bench::largestLevel(engine);
        level = map.level;
        engine.loadSceneNow(map.file);
        for (int i = 0; i < 300; ++i)
            engine.frame();
        // Read before the engine leaves scope, so the loaded level is still counted.
        mb = bq::bench::residentMegabytes();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    state.counters["rss_mb"] = mb;
    bq::bench::goal(state, ("level " + std::to_string(level) + ", resident memory headless").c_str(), mb, 32, " MB");
}
// One iteration, as a second engine would start in a heap the first had already grown.
BENCHMARK(BM_ResidentMemoryHeadlessInLargestLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
