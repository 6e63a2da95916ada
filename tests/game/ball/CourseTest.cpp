/*
 * Plays the course scene in a headless run of the game with scripted pointer input, then judges
 * the run by its exit status and the JSON report it leaves.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// The course in the real game binary: the countdown and glide, an aim in easy mode, a launch.
TEST(Course, OpensWithTheGlideThenAimsAndLaunchesInEasyMode) {
    test::TempDir dir;
    const test::GameRun run = test::runHeadless(
        dir, {"--scene", std::string(BONQUIL_SOURCE_ASSETS) + "/scenes/course.json", "--easy", "--input",
              std::string(BONQUIL_TEST_DATA) + "/ball/course_aim.json", "--frames", "450"});
    // Stops here on a failed run, since the checks below read its report.
    ASSERT_EQ(run.status, 0) << run.output;
    const auto& r = run.report;
    EXPECT_EQ(r["log"]["errors"], 0);
    // The same index ends the easy mode key below, so the two must change together.
    EXPECT_EQ(r["scene"]["buildIndex"], 86);
    EXPECT_EQ(r["prefs"]["TRAJECTORY_State_86"], 1) << "--easy";
    EXPECT_EQ(r["prefs"]["JumpCount"], 1);
    for (const char* k : {"x", "y", "vx", "vy"})
        EXPECT_TRUE(r["ball"].contains(k)) << k;
    EXPECT_GT(r["ball"]["x"].get<float>(), -8.5f) << "launched to the right";
    // 16:9 is about 1.778, just past the 1.75 limit.
    EXPECT_FLOAT_EQ(r["camera"]["orthographicSize"].get<float>(), 5.5f) << "16:9 is wider than 1.75";
    EXPECT_TRUE(r["camera"].contains("x"));
    EXPECT_TRUE(r["camera"].contains("y"));
}

} // namespace
} // namespace bq
