/*
 * Kills a running game with a fatal signal and follows what it leaves behind in its data
 * directory. The game is started as a child process, awaited through its log file, aborted and
 * collected, and then the crash report is found and read. Two short runs on the same directory
 * follow: the first must name the report, the second must stay silent. The order matters, because
 * each start can change what the next one finds there.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestEngine.hpp"
#include "support/ThreadWait.hpp"

namespace bq {
namespace {

std::string readAll(const std::filesystem::path& file) {
    std::stringstream out;
    out << std::ifstream(file).rdbuf();
    return out.str();
}

// Returns everything the run printed, with standard error merged into standard output, so a notice
// is found on either stream.
std::string runQuick(const test::TempDir& dir) {
    const std::string cmd = std::string("'") + BONQUIL_GAME_BINARY + "' --headless --frames 3 --data-dir '" +
                            dir.path().string() + "' >'" + (dir.path() / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return readAll(dir.path() / "out.txt");
}

TEST(CrashReporter, AFatalSignalLeavesAReportThatTheNextStartNamesOnce) {
    test::TempDir dir;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child replaces itself with the game. Should that fail, _exit ends it at once, so that it
    // does not go on as a second copy of the test program. The huge frame count keeps the game
    // running until the signal comes.
    if (pid == 0) {
        const int out = ::open((dir.path() / "crashed.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execl(BONQUIL_GAME_BINARY, BONQUIL_GAME_BINARY, "--headless", "--frames", "1000000", "--data-dir",
                dir.path().c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Once the game is running its frames, it is stopped as a fault would stop it.
    ASSERT_TRUE(test::waitFor(
        [&] { return readAll(dir.path() / "bonquil.log").find("SessionCount") != std::string::npos; }, 60));
    ::kill(pid, SIGABRT);
    // Waiting for the child to end also means its report is finished before it is looked for
    // below.
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "the process still ends by the signal";

    std::filesystem::path report;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "crashes"))
        if (e.path().extension() == ".txt") report = e.path();
    ASSERT_FALSE(report.empty());
    const std::string text = readAll(report);
    EXPECT_NE(text.find("signal 6 (SIGABRT)"), std::string::npos);
    EXPECT_NE(text.find("backtrace:"), std::string::npos);
    EXPECT_NE(text.find("SessionCount: 1"), std::string::npos) << "the last log lines\n" << text;

    const std::string next = runQuick(dir);
    EXPECT_NE(next.find("its report is crashes/" + report.filename().string()), std::string::npos) << next;
    EXPECT_EQ(runQuick(dir).find("stopped with a crash"), std::string::npos) << "told once";
}

} // namespace
} // namespace bq
