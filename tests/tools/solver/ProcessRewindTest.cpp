// A copy of the process tries something, then is put back to where it was made: the heap, the
// statics and the callers' stack frames as they were, the heap's end where it was. The solver
// finds the same with copies that put themselves back as with a fresh copy per candidate.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/CommandLine.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "tools/designer/LevelStart.hpp"
#include "tools/solver/LevelSolver.hpp"
#include "tools/solver/ProcessRewind.hpp"

namespace bq {
namespace {

std::uint64_t g_statics[512];

struct World {
    std::vector<std::uint32_t> numbers;
    std::map<int, std::vector<char>> named;
    std::uint64_t* frame = nullptr; // an array in the test's own stack frame
    std::size_t frameSize = 0;
};

std::uint64_t fingerprint(const World& w) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (std::uint32_t n : w.numbers)
        mix(n);
    for (const auto& [k, v] : w.named) {
        mix(static_cast<std::uint64_t>(k));
        for (char c : v)
            mix(static_cast<std::uint64_t>(c));
    }
    for (std::uint64_t s : g_statics)
        mix(s);
    for (std::size_t i = 0; i < w.frameSize; ++i)
        mix(w.frame[i]);
    return h;
}

/// What a candidate does to a process: writes, allocates and frees, grows the heap, changes
/// statics and a caller's locals.
void disturb(World& w, int round) {
    for (std::size_t i = 0; i < w.numbers.size(); i += 97)
        w.numbers[i] = static_cast<std::uint32_t>(i * 31 + static_cast<std::size_t>(round));
    for (int k = 0; k < 200; ++k)
        w.named[1000 + round * 200 + k].assign(static_cast<std::size_t>(k % 50 + 1), 'x');
    w.named.erase(w.named.begin());
    auto* big = static_cast<char*>(std::malloc(48u << 20)); // past the heap's end as it was
    for (std::size_t i = 0; i < (48u << 20); i += 4096)
        big[i] = static_cast<char>(round);
    std::free(big);
    for (std::uint64_t& s : g_statics)
        s += static_cast<std::uint64_t>(round) + 1;
    for (std::size_t i = 0; i < w.frameSize; ++i)
        w.frame[i] ^= 0x5a5a5a5aull;
}

/// The copy's side: a frame of its own below the callers' (kept), which says what went wrong in
/// its exit status: 0 all well, 77 rewinding cannot work here, 10 + n round n came back wrong.
[[noreturn]] __attribute__((noinline)) void tryAndComeBack(World& w, pid_t parent, const volatile char* keep,
                                                           std::uint64_t expected) {
    ProcessRewind rewind;
    if (!rewind.begin(parent, const_cast<const char*>(keep))) ::_exit(77);
    const void* end = reinterpret_cast<void*>(::syscall(SYS_brk, 0));
    for (int round = 0; round < 40; ++round) {
        disturb(w, round);
        if (fingerprint(w) == expected) ::_exit(9); // the disturbance must show
        if (!rewind.restore()) ::_exit(8);
        if (fingerprint(w) != expected || reinterpret_cast<void*>(::syscall(SYS_brk, 0)) != end) ::_exit(10 + round);
    }
    if (!rewind.sameMappings() || !rewind.sameSize()) ::_exit(7);
    if (!rewind.alone()) ::_exit(6);
    // A mapping made meanwhile shows in the size as in the list.
    void* extra = ::mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (extra == MAP_FAILED || rewind.sameSize() || rewind.sameMappings()) ::_exit(4);
    ::munmap(extra, 1 << 20);
    if (!rewind.sameSize()) ::_exit(3);
    // A thread started meanwhile rules a restore out.
    std::thread other([] { ::usleep(20000); });
    const bool sawIt = !rewind.alone();
    other.join();
    ::_exit(sawIt ? 0 : 5);
}

/// A frame below the test's own, so that everything the test holds lies among the callers' frames.
[[noreturn]] __attribute__((noinline)) void inTheCopy(World& w, pid_t parent, std::uint64_t expected) {
    volatile char mark = 0;
    tryAndComeBack(w, parent, &mark, expected);
}

TEST(ProcessRewind, ACopyIsPutBackAfterEveryTry) {
    if (!ProcessRewind::supported()) GTEST_SKIP() << "no page-wise rewinding in this build";
    ::mallopt(M_MMAP_MAX, 0);
    ::mallopt(M_TRIM_THRESHOLD, INT_MAX);
    World w;
    w.numbers.resize(300000);
    std::iota(w.numbers.begin(), w.numbers.end(), 7u);
    for (int k = 0; k < 500; ++k)
        w.named[k].assign(static_cast<std::size_t>(k % 40 + 1), static_cast<char>('a' + k % 26));
    std::uint64_t frame[300];
    std::iota(std::begin(frame), std::end(frame), 11ull);
    w.frame = frame;
    w.frameSize = std::size(frame);
    for (std::size_t i = 0; i < std::size(g_statics); ++i)
        g_statics[i] = i * i;
    const std::uint64_t expected = fingerprint(w);

    const pid_t self = ::getpid();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) inTheCopy(w, self, expected);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "this kernel does not let a copy read its parent";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "0 all well; 3 an unmapped mapping still counted; 4 a new mapping "
                                         "went unseen; 5 a second thread went unseen; 6 one thread seen as more; "
                                         "7 mappings changed; 8 a restore failed; 9 nothing was disturbed; "
                                         "10 + n: round n came back different";
}

TEST(ProcessRewind, AProcessThatIsGoneCannotBeComeBackTo) {
    if (!ProcessRewind::supported()) GTEST_SKIP() << "no page-wise rewinding in this build";
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    ProcessRewind rewind;
    volatile char mark = 0;
    EXPECT_FALSE(rewind.begin(gone, const_cast<const char*>(&mark)));
}

/// Whether a copy may read its parent here (a hardened kernel may forbid it).
bool copiesCanReadTheirParent() {
    const pid_t self = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ProcessRewind rewind; // begun, never restored: where it lies does not matter
        volatile char mark = 0;
        ::_exit(rewind.begin(self, const_cast<const char*>(&mark)) ? 0 : 77);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#if defined(MADV_PAGEOUT)
/// The copy's side (its own frame below the callers', as in `tryAndComeBack`): 0 all well, 77
/// rewinding cannot work here, 78 nothing was swapped out, 8 a restore failed, 10 a page came
/// back wrong.
[[noreturn]] __attribute__((noinline)) void swapOutAndComeBack(unsigned char* block, std::size_t bytes, pid_t parent,
                                                               const volatile char* keep) {
    ProcessRewind rewind;
    if (!rewind.begin(parent, const_cast<const char*>(keep))) ::_exit(77);
    std::fill(block, block + bytes, 0x22);
    ::madvise(block, bytes, MADV_PAGEOUT);
    if (!rewind.restore()) ::_exit(8);
    for (std::size_t i = 0; i < bytes; ++i)
        if (block[i] != 0x11) ::_exit(10);
    ::_exit(rewind.lastSwapped() > 0 ? 0 : 78);
}

[[noreturn]] __attribute__((noinline)) void inTheSwappingCopy(unsigned char* block, std::size_t bytes, pid_t parent) {
    volatile char mark = 0;
    swapOutAndComeBack(block, bytes, parent, &mark);
}
#endif

// A page written and then swapped out looks unwritten to the page map but for its swap bit: it
// must go back all the same. Without swap space nothing is swapped and there is nothing to see.
TEST(ProcessRewind, AWrittenPageThatWasSwappedOutComesBack) {
    if (!ProcessRewind::supported()) GTEST_SKIP() << "no page-wise rewinding in this build";
#if defined(MADV_PAGEOUT)
    constexpr std::size_t kBytes = 64 * 4096;
    auto* block = static_cast<unsigned char*>(std::aligned_alloc(4096, kBytes));
    ASSERT_NE(block, nullptr);
    std::fill(block, block + kBytes, 0x11);
    const pid_t self = ::getpid();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) inTheSwappingCopy(block, kBytes, self);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::free(block);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "this kernel does not let a copy read its parent";
    if (WEXITSTATUS(status) == 78) GTEST_SKIP() << "nothing was swapped out (no swap space here)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "8 a restore failed; 10 a page came back wrong";
#else
    GTEST_SKIP() << "no way to ask for a page to be swapped out here";
#endif
}

/// Solves the map (or assesses `script` on it when given) in a child process of its own, as
/// `--solve` would: the game's shared flags start fresh for each run. What it found, as JSON.
nlohmann::json solveInACopy(const std::filesystem::path& map, bool rewind, const nlohmann::json* script = nullptr) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        Log::setEchoToStderr(false);
        Options options;
        options.set("--offline", "");
        EngineConfig config;
        config.headless = true;
        config.silent = true;
        config.options = options;
        Engine engine(config);
        AudioClip::prepareAll(engine.asset(SceneManager::scenePath(SceneManager::kStartScene)));
        engine.loadSceneNow(SceneManager::kStartScene);
        LevelStart::install(engine, options, map);
        engine.loadSceneNow(map);
        LevelSolver::Settings settings;
        settings.workers = 3;
        settings.budget = 100;
        settings.rewind = rewind;
        LevelSolver solver(engine, settings);
        const LevelSolver::Result r = script ? solver.assess((*script)["events"]) : solver.solve();
        nlohmann::json steps = nlohmann::json::array();
        for (const LevelSolver::Outcome& o : r.best.steps)
            steps.push_back({static_cast<int>(o.kind), o.x, o.y, o.points, o.distance, o.frame, o.time, o.simulated,
                             o.pressX, o.pressY, o.pressTime});
        const nlohmann::json found = {
            {"solved", r.solved},
            {"found",
             {{"events", r.best.events}, {"steps", steps}, {"shares", r.shares}, {"difficulty", r.difficulty}}},
            {"candidates", r.candidates},
            {"frames", r.frames},
            {"rewound", r.rewound}};
        const std::string text = found.dump();
        const bool whole = ::write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(whole ? 0 : 1);
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t got; (got = ::read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(got));
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return nlohmann::json::parse(text, nullptr, false);
}

// The two ways a runner tries candidates (putting itself back after each, or a fresh copy for
// each) must lead to the same shots, the same rests and the same difficulty figure, for a search
// and for a script's assessment alike; and the rewinding one must really have rewound.
TEST(ProcessRewind, TheSolverFindsTheSameWhetherItsCopiesPutThemselvesBackOrNot) {
    if (!ProcessRewind::supported()) GTEST_SKIP() << "no page-wise rewinding in this build";
    if (!copiesCanReadTheirParent()) GTEST_SKIP() << "this kernel does not let a copy read its parent";
    const std::filesystem::path levels = std::filesystem::path(BONQUIL_TEST_DATA) / "levels";
    const std::filesystem::path map = levels / "solver_checkpoint.tmj";

    const nlohmann::json inPlace = solveInACopy(map, true), forked = solveInACopy(map, false);
    ASSERT_TRUE(inPlace.is_object() && forked.is_object());
    ASSERT_TRUE(inPlace["solved"]) << inPlace;
    EXPECT_EQ(inPlace["found"], forked["found"]);
    EXPECT_GT(inPlace["found"]["difficulty"].get<double>(), 0.0) << inPlace;
    // One candidate more when rewinding: the solution played once more from the start, in a fresh copy.
    EXPECT_EQ(inPlace["candidates"].get<long>(), forked["candidates"].get<long>() + 1);
    EXPECT_EQ(inPlace["rewound"].get<long>(), inPlace["candidates"].get<long>() - 1);
    EXPECT_EQ(forked["rewound"], 0);

    const nlohmann::json script = nlohmann::json::parse(std::ifstream(levels / "solve_solver_checkpoint.json"));
    const nlohmann::json assessedInPlace = solveInACopy(map, true, &script),
                         assessedForked = solveInACopy(map, false, &script);
    ASSERT_TRUE(assessedInPlace.is_object() && assessedForked.is_object());
    ASSERT_TRUE(assessedInPlace["solved"]) << assessedInPlace;
    EXPECT_EQ(assessedInPlace["found"], assessedForked["found"]);
    EXPECT_EQ(assessedInPlace["frames"], assessedForked["frames"]);
    EXPECT_EQ(assessedInPlace["rewound"], assessedInPlace["candidates"]);
    EXPECT_EQ(assessedForked["rewound"], 0);
}

} // namespace
} // namespace bq
