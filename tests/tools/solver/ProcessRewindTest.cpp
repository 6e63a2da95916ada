// A copy of the process tries something, then is put back to where it was made: the heap, the
// statics and the callers' stack frames as they were, the heap's end where it was.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <numeric>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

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
    if (!rewind.sameMappings()) ::_exit(7);
    if (!rewind.alone()) ::_exit(6);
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
    EXPECT_EQ(WEXITSTATUS(status), 0) << "0 all well; 5 a second thread went unseen; 6 one thread seen as more; "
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

} // namespace
} // namespace bq
