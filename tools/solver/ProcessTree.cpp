#include "tools/solver/ProcessTree.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Log.hpp"
#include "tools/solver/CandidatePlay.hpp"
#include "tools/solver/ProcessRewind.hpp"
#include "tools/solver/SolverRun.hpp"

namespace bq {

using Outcome = LevelSolver::Outcome;

namespace {

/// Seconds one candidate may take, in a trier or in a runner that puts itself back: a copy that
/// hangs (a lock some other thread held at the fork) ends instead and its outcome is a Timeout.
constexpr unsigned kCandidateSeconds = 120;
// How often a runner that puts itself back compares its whole list of mappings.
constexpr int kFullMappingCheck = 16;

/// Why a runner ends: all taken, a failed send, or a runner that cannot put itself back again.
enum Leaving : int { kDone = 0, kNoSend = 1, kCannotRewind = 3 };

bool readAll(int fd, void* into, std::size_t size) {
    auto* p = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::read(fd, p, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

/// A copy of the process that has done its part leaves at once: no destructors, no exit handlers,
/// nothing of the parent's files flushed twice.
[[noreturn]] void leave(int status) { ::_exit(status); }

} // namespace

std::vector<Outcome> ProcessTree::expand(const LevelSolver::Node& node, const std::vector<nlohmann::json>& shots) {
    return expandMany({&node}, {shots}).front();
}

std::vector<std::vector<Outcome>> ProcessTree::expandMany(const std::vector<const LevelSolver::Node*>& nodes,
                                                          const std::vector<std::vector<nlohmann::json>>& shots) {
    struct Replay {
        pid_t pid = -1;
        int fd = -1;
    };
    const int workers = run_.settings.workers;
    std::vector<std::vector<Outcome>> outcomes(nodes.size());
    std::vector<Replay> replays(nodes.size());
    const int each = std::max(1, workers / static_cast<int>(std::max<std::size_t>(1, nodes.size())));
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        outcomes[n].resize(shots[n].size());
        for (std::size_t i = 0; i < shots[n].size(); ++i)
            outcomes[n][i].candidate = static_cast<int>(i);
        // The cores left over go to the first places.
        const int mine = each + (static_cast<int>(n) < workers - each * static_cast<int>(nodes.size()) ? 1 : 0);
        pid_t pid = -1;
        const int fd = launch(*nodes[n], shots[n], mine, pid);
        replays[n] = {pid, fd};
    }
    // Each place's outcomes come down its own pipe; read whichever has some, so none fills up.
    std::vector<pollfd> open;
    std::vector<std::size_t> place; // the place of each pipe in `open`
    for (std::size_t n = 0; n < replays.size(); ++n)
        if (replays[n].fd >= 0) {
            open.push_back({replays[n].fd, POLLIN, 0});
            place.push_back(n);
        }
    while (!open.empty()) {
        if (::poll(open.data(), open.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t k = 0; k < open.size();) {
            if (open[k].revents == 0) {
                ++k;
                continue;
            }
            const std::size_t n = place[k];
            Outcome o;
            if (!readAll(open[k].fd, &o, sizeof o)) {
                ::close(open[k].fd);
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                place.erase(place.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            if (o.candidate >= 0 && o.candidate < static_cast<int>(outcomes[n].size())) {
                outcomes[n][static_cast<std::size_t>(o.candidate)] = o;
                run_.frames += o.simulated;
                ++run_.candidates;
                if (o.rewound) ++run_.rewound;
            }
            open[k].revents = 0;
            ++k;
        }
    }
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        int status = 0;
        while (replays[n].pid > 0 && ::waitpid(replays[n].pid, &status, 0) < 0 && errno == EINTR) {
        }
        run_.frames += std::max(0L, nodes[n]->frame - run_.frame);
    }
    return outcomes;
}

int ProcessTree::launch(const LevelSolver::Node& node, const std::vector<nlohmann::json>& shots, int workers,
                        pid_t& replayer) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        Log::error("solver: no pipe: ", std::strerror(errno));
        return -1;
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    replayer = ::fork();
    if (replayer < 0) {
        Log::error("solver: could not fork: ", std::strerror(errno));
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return -1;
    }
    if (replayer > 0) {
        ::close(pipeFds[1]);
        return pipeFds[0];
    }
    ::close(pipeFds[0]);
    Log::setEchoToStderr(false);
    Log::closeFile();
    // A copy that hangs (a lock some other thread held at the fork) is ended by the clock.
    ::alarm(static_cast<unsigned>(std::min(run_.settings.budget + 300, 86400.0)));
    play_.replay(node);
    // The runners take the candidates in turn from a counter they share.
    void* page = ::mmap(nullptr, sizeof(Turns), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) leave(1);
    auto* turns = new (page) Turns;
#if defined(PR_SET_PTRACER)
    // Where the kernel lets only a parent read its children, the runners read this process back.
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
#endif
    const int count = static_cast<int>(shots.size());
    bool inPlace = run_.settings.rewind && ProcessRewind::supported();
    const pid_t self = ::getpid();
    // What a shot cannot change need not be looked at after it: the rendered sounds.
    const Spans unchanging = AudioClip::renderedSamples();
    // Runners that could not put themselves back leave their candidates to triers.
    for (int round = 0; round < 2 && turns->next.load() < count && !run_.overBudget(); ++round, inPlace = false) {
        const int runners = std::min(workers, count - turns->next.load());
        turns->go.store(false);
        for (int k = 0; k < runners; ++k) {
            const pid_t runner = ::fork();
            if (runner == 0) {
                volatile char mark = 0; // the callers' frames, from here up, go back after each candidate
                runCandidates(node, shots, pipeFds[1], *turns, self, inPlace, unchanging, &mark);
            }
        }
        // From here this process only waits: the runners read their past from it, and a fork
        // holds locks (the allocator's among them) that they would read back as held.
        turns->go.store(true);
        while (::wait(nullptr) > 0 || errno == EINTR) {
        }
    }
    leave(kDone);
}

void ProcessTree::runCandidates(const LevelSolver::Node& node, const std::vector<nlohmann::json>& shots, int out,
                                Turns& turns, pid_t parent, bool inPlace, const Spans& unchanging,
                                const volatile char* keep) {
    while (!turns.go.load())
        ::usleep(100);
    std::atomic<int>& next = turns.next;
    ProcessRewind rewind;
    inPlace = inPlace && rewind.begin(parent, const_cast<const char*>(keep), unchanging);
    int tried = 0;
    const int count = static_cast<int>(shots.size());
    auto send = [out](const Outcome& o) { return ::write(out, &o, sizeof o) == static_cast<ssize_t>(sizeof o); };
    for (;;) {
        const int i = next.fetch_add(1);
        if (i >= count || run_.overBudget()) leave(kDone);
        const auto k = static_cast<std::size_t>(i);
        if (inPlace) {
            ::alarm(kCandidateSeconds);
            Outcome o = play_.tryCandidate(node, shots[k], i);
            o.rewound = true;
            if (!send(o)) leave(kNoSend);
            ::alarm(0);
            // A thread started by the shot (a video being prepared) would run on through the
            // restore, and memory a library mapped of its own would make the next candidate start
            // from somewhere else: either ends this runner, and the others take its share. The
            // address space's size shows a mapping added, dropped or resized after every
            // candidate; the whole list, which takes the kernel half a millisecond to print (a
            // third of a short candidate), is compared every few.
            if (!rewind.alone() || !rewind.restore() || !rewind.sameSize() ||
                (++tried % kFullMappingCheck == 0 && !rewind.sameMappings()))
                leave(kCannotRewind);
            continue;
        }
        const pid_t trier = ::fork();
        if (trier == 0) {
            ::alarm(kCandidateSeconds);
            leave(send(play_.tryCandidate(node, shots[k], i)) ? kDone : kNoSend);
        }
        int status = 0;
        while (trier > 0 && ::waitpid(trier, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

} // namespace bq
