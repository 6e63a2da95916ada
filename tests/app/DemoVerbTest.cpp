// The demo in the real game binary: level 1 with its scripted shots, told as it happens.
#include <gtest/gtest.h>

#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

TEST(DemoVerb, PlaysLevel1AndTellsEachLaunchLandingAndTheGate) {
    test::TempDir dir;
    const test::GameRun r = test::runHeadless(dir, {"--demo"});
    ASSERT_EQ(r.status, 0) << r.output;
    // Each text is looked for on its own in the whole output, so this proves that the line was
    // printed, not in which order.
    for (const char* line :
         {"demo: scene \"level01\" (build index 2)", "running 600 frames", "launch 1 at (", "landing at (",
          "launch 2 at (", "the ball reaches the gate at (", "demo: finished after 600 frames"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // No --frames was given, so 600 is the length that the demo sets by itself.
    EXPECT_EQ(r.report["frames"], 600);
}

TEST(DemoVerb, FramesOnTheCommandLineBoundTheDemo) {
    test::TempDir dir;
    const test::GameRun r = test::runHeadless(dir, {"--demo", "--frames", "30"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.out.find("running 30 frames"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("demo: finished after 30 frames"), std::string::npos) << r.out;
    // Thirty frames end before the first scripted shot, so a launch line here would mean that the
    // run went past its bound.
    EXPECT_EQ(r.out.find("launch 1"), std::string::npos) << "the first shot comes later";
}

} // namespace
} // namespace bq
