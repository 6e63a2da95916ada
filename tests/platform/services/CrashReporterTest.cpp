/*
 * Kills a running game with a fatal signal and follows the crash report it leaves. The report must
 * hold the signal, a backtrace and the last log lines. Two further starts on the same data
 * directory then show that the first names the report and the second says nothing.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "support/GameRun.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"
#include "support/ThreadWait.hpp"

namespace bq {
namespace {

std::string runQuick(const test::TempDir& dir) {
    const test::GameRun run = test::runHeadless(dir, {"--frames", "3"});
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
}

TEST(CrashReporter, AFatalSignalLeavesAReportThatTheNextStartNamesOnce) {
    test::TempDir dir;
    // The frame count is far more than the test needs, so the game is still running when the
    // signal comes.
    test::GameProcess game({"--headless", "--frames", "1000000", "--data-dir", dir.path().string()});
    // Once the game is running its frames, it is stopped as a fault would stop it.
    ASSERT_TRUE(test::waitFor(
        [&] { return test::readFile(dir.path() / "bonquil.log").find("Remote data loaded") != std::string::npos; },
        60));
    game.kill(SIGABRT);
    const test::GameRun crashed = game.wait();
    // The crash handler must not swallow the signal: whoever started the game still sees an
    // abnormal end.
    EXPECT_EQ(crashed.signal, SIGABRT) << "the process still ends by the signal";

    std::filesystem::path report;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "crashes"))
        if (e.path().extension() == ".txt") report = e.path();
    ASSERT_FALSE(report.empty());
    const std::string text = test::readFile(report);
    EXPECT_NE(text.find("signal 6 (SIGABRT)"), std::string::npos);
    EXPECT_NE(text.find("backtrace:"), std::string::npos);
    EXPECT_NE(text.find("SessionCount: 1"), std::string::npos) << "the last log lines\n" << text;

    const std::string next = runQuick(dir);
    EXPECT_NE(next.find("its report is crashes/" + report.filename().string()), std::string::npos) << next;
    EXPECT_EQ(runQuick(dir).find("stopped with a crash"), std::string::npos) << "told once";
}

} // namespace
} // namespace bq
