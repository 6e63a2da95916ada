#include "tools/solver/SolverRun.hpp"

#include <algorithm>
#include <climits>
#include <thread>

#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/audio/AudioSystem.hpp"
#include "tools/solver/ShotGrid.hpp"

namespace bq {

SolverRun::SolverRun(Engine& engine, LevelSolver::Settings settings) : engine(engine), settings(std::move(settings)) {
    LevelSolver::Settings& s = this->settings;
    if (s.angles.empty()) s.angles = ShotGrid::defaultAngles();
    if (s.lengths.empty()) s.lengths = ShotGrid::defaultLengths();
    if (s.workers <= 0) s.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void SolverRun::begin() {
    started = std::chrono::steady_clock::now();
    startedCpu = cpuSeconds();
    // Nothing a player does depends on what is heard: the search plays without mixing a sound.
    if (AudioSystem* audio = AudioSystem::current()) audio->setSilent(true);
#if defined(__GLIBC__)
    // A copy puts its heap back by its end and its pages: the allocator may neither map blocks
    // of its own nor give the heap's top back.
    ::mallopt(M_MMAP_MAX, 0);
    ::mallopt(M_TRIM_THRESHOLD, INT_MAX);
    // What the sound workers freed goes back now, so the copies' page maps have less to go through.
    ::malloc_trim(0);
#endif
}

bool SolverRun::overBudget() const { return seconds() > settings.budget; }

double SolverRun::seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void SolverRun::finish(LevelSolver::Result& result) const {
    result.candidates = candidates;
    result.frames = frames;
    result.rewound = rewound;
    result.seconds = seconds();
    result.cpuSeconds = cpuSeconds() - startedCpu;
}

double SolverRun::cpuSeconds() {
    double sum = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        ::getrusage(who, &u);
        for (const timeval& t : {u.ru_utime, u.ru_stime})
            sum += static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    }
    return sum;
}

} // namespace bq
