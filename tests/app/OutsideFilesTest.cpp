// Files a user names on the command line, as a careless or hostile one would name them: a FIFO
// no one writes to, an endless device. Each ends in a clear error at once, never in a wait for
// ever or a memory filled; and a stop signal ends a run that has not begun its frames.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;

// Long enough for a slow sanitized start; a run that blocks is killed here instead of hanging.
constexpr int kTimeout = 60;

test::GameRunSettings limited() {
    test::GameRunSettings s;
    s.timeoutSeconds = kTimeout;
    return s;
}

fs::path fifoIn(const test::TempDir& dir) {
    const fs::path f = dir.path() / "pipe";
    EXPECT_EQ(::mkfifo(f.c_str(), 0600), 0);
    return f;
}

TEST(OutsideFiles, CheckingAFifoSaysItIsNoMap) {
    test::TempDir dir;
    const fs::path fifo = fifoIn(dir);
    const test::GameRun r = test::runGame({"--check-level", fifo.string()}, limited());
    ASSERT_FALSE(r.timedOut) << "blocked opening the FIFO";
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.out.find(fifo.string() + ": not a regular file"), std::string::npos) << r.output;
}

TEST(OutsideFiles, AnInputScriptThatIsNoFileStopsTheRun) {
    test::TempDir dir;
    for (const fs::path& script : {fifoIn(dir), fs::path("/dev/zero")}) {
        const test::GameRun r = test::runHeadless(dir, {"--input", script.string(), "--frames", "5"}, limited());
        ASSERT_FALSE(r.timedOut) << script << ": blocked or read for ever";
        EXPECT_EQ(r.status, 2) << script << "\n" << r.output;
        EXPECT_NE(r.err.find("input script " + script.string() + ": not a regular file"), std::string::npos)
            << r.output;
    }
}

// A folder given as a file says so, and a push message that cannot be read is refused at start
// as an input script is, not logged seconds into the run.
TEST(OutsideFiles, AFolderOrAMissingPushMessageIsRefusedAtStart) {
    test::TempDir dir;
    const test::GameRun folder = test::runHeadless(dir, {"--input", dir.path().string(), "--frames", "5"}, limited());
    EXPECT_EQ(folder.status, 2) << folder.output;
    EXPECT_NE(folder.err.find(dir.path().string() + ": a folder, not a file"), std::string::npos) << folder.output;

    const std::string missing = (dir.path() / "no_such_push.json").string();
    const test::GameRun push = test::runHeadless(dir, {"--push-message", missing, "--frames", "5"}, limited());
    EXPECT_EQ(push.status, 2) << push.output;
    EXPECT_NE(push.err.find("--push-message " + missing + ": cannot be read"), std::string::npos) << push.output;
}

TEST(OutsideFiles, ARemoteRecordThatIsNoFileLeavesTheAuthoredValues) {
    test::TempDir dir;
    const fs::path fifo = fifoIn(dir);
    const test::GameRun r = test::runHeadless(dir, {"--remote", fifo.string(), "--frames", "30"}, limited());
    ASSERT_FALSE(r.timedOut) << "blocked opening the FIFO";
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(fifo.string() + ": not a regular file"), std::string::npos) << r.output;
}

// A stop signal that reaches the game before its first frame (while it starts, loads, or waits on
// a file) ends it as the signal ends any program: there is no frame to finish and nothing to report.
TEST(OutsideFiles, AStopSignalBeforeTheFramesEndsTheRun) {
    test::TempDir dir;
    for (int sig : {SIGTERM, SIGINT}) {
        const std::string data = dir.path().string(), binary = test::gameBinary().string();
        std::vector<std::string> args = {binary, "--headless", "--data-dir", data, "--frames", "100000"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The signal waits, blocked, through exec: it reaches the game as the game starts to
            // listen, before any frame, on every run alike.
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, sig);
            ::sigprocmask(SIG_BLOCK, &set, nullptr);
            ::raise(sig);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ASSERT_GT(pid, 0);
        int status = 0;
        pid_t done = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeout);
        while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << strsignal(sig) << ": the game went on for " << kTimeout << " s";
            continue;
        }
        ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(sig) << ": exited with " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), sig);
    }
}

} // namespace
} // namespace bq
