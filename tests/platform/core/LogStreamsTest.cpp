// Information and debug lines on standard output, warnings and errors on standard error: a tool
// that runs the game counts what it finds on stderr as issues.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "platform/core/Log.hpp"
#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

TEST(LogStreams, InformationGoesToStdoutAndWarningsAndErrorsToStderr) {
    std::ostringstream out, err;
    std::streambuf* const oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const oldErr = std::cerr.rdbuf(err.rdbuf());
    Log::setEchoToStderr(true);
    Log::setDebugEnabled(true);
    Log::info("said");
    Log::debug("traced");
    Log::warning("odd");
    Log::error("broken");
    Log::setDebugEnabled(false);
    Log::setEchoToStderr(std::getenv("BONQUIL_TEST_LOG") != nullptr);
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    EXPECT_NE(out.str().find("[info] said\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("[debug] traced\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("odd"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("broken"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("[warning] odd\n"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("[error] broken\n"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("said"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("traced"), std::string::npos) << err.str();
}

// A clean session of the start scene and level 1 leaves nothing on stderr, and the traces carried
// from the first version of the game show only with --log-debug.
TEST(LogStreams, ACleanSessionWritesNoIssuesAndItsTracesOnlyWhenAsked) {
    for (const bool debug : {false, true}) {
        test::TempDir dir;
        std::vector<std::string> args = {"--input", BONQUIL_TEST_DATA "/menus/end_to_end.json", "--frames", "560"};
        if (debug) args.emplace_back("--log-debug");
        const test::GameRun r = test::runHeadless(dir, args);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.err, "") << "debug " << debug;
        EXPECT_NE(r.out.find("[info] cloud game services: signed in\n"), std::string::npos) << r.out;
        for (const char* trace : {"] Play bubbles\n", "] Flag\n", "] code executed\n", "] 0\n", "] 1\n", "] 2\n"}) {
            EXPECT_EQ(r.out.find(std::string(" [info") + trace), std::string::npos) << trace << r.out;
            EXPECT_EQ(r.out.find(std::string(" [debug") + trace) != std::string::npos, debug) << trace << r.out;
        }
    }
}

} // namespace
} // namespace bq
