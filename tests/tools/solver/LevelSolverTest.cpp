// The solver from the command line, on small fixture maps, in the real game binary.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

std::string fixture(const char* name) { return std::string(BONQUIL_TEST_DATA) + "/levels/" + name; }

class OneShot : public testing::TestWithParam<const char*> {};

// A gate in reach of the start, or behind a wall that only a portal leads through (its hold of the
// ball is no hurt): one shot, written as a script that the game replays to the win.
TEST_P(OneShot, FindsTheOneShotSolutionAndItReplaysToTheWin) {
    test::TempDir dir;
    const std::string out = (dir.path() / "solution.json").string(), map = fixture(GetParam());
    const test::GameRun solve = test::runGame({"--solve", "--scene", map, "--out", out, "--budget", "100"});
    ASSERT_EQ(solve.status, 0) << solve.out;
    EXPECT_NE(solve.out.find("solved in 1 shots"), std::string::npos) << solve.out;
    EXPECT_NE(solve.out.find("shot 1: launch at"), std::string::npos) << solve.out;
    EXPECT_NE(solve.out.find("difficulty"), std::string::npos) << solve.out;
    const auto script = nlohmann::json::parse(std::ifstream(out));
    ASSERT_EQ(script["events"].size(), 4u) << script; // press, two moves, release

    const test::GameRun replay = test::runHeadless(dir, {"--scene", map, "--input", out});
    ASSERT_EQ(replay.status, 0) << replay.output;
    const auto& r = replay.report;
    EXPECT_TRUE(r["gate"]["won"]) << r;
    EXPECT_EQ(r["respawns"], 0);
}

INSTANTIATE_TEST_SUITE_P(LevelSolver, OneShot, testing::Values("solver_one_shot.tmj", "solver_portal.tmj"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             return std::string(i.param).substr(7, std::string(i.param).size() - 11);
                         });

// A checkpoint holds the ball a moment after it lands (the catch area is off): the solver waits
// that out and shoots on from the checkpoint's ledge, rather than taking a way round it.
TEST(LevelSolver, WaitsOutACheckpointsHoldBeforeShootingOn) {
    test::TempDir dir;
    const std::string out = (dir.path() / "solution.json").string();
    const test::GameRun solve =
        test::runGame({"--solve", "--scene", fixture("solver_checkpoint.tmj"), "--out", out, "--budget", "100"});
    ASSERT_EQ(solve.status, 0) << solve.out;
    EXPECT_NE(solve.out.find("solved in 2 shots"), std::string::npos) << solve.out;
}

// A bird sealed in a box of walls keeps the gate shut: the solver gives up at its budget, says how
// far it got, exits with status 1 and writes nothing.
TEST(LevelSolver, ReportsAnUnsolvableMapWithinItsBudget) {
    test::TempDir dir;
    const std::string out = (dir.path() / "solution.json").string();
    const test::GameRun solve =
        test::runGame({"--solve", "--scene", fixture("solver_sealed_bird.tmj"), "--out", out, "--budget", "3"});
    EXPECT_EQ(solve.status, 1) << solve.out;
    EXPECT_NE(solve.out.find("no solution within 3 s"), std::string::npos) << solve.out;
    EXPECT_NE(solve.out.find("points 0 of 1"), std::string::npos) << solve.out;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(LevelSolver, NeedsALevel) {
    const test::GameRun solve = test::runGame({"--solve"});
    EXPECT_EQ(solve.status, 2);
}

} // namespace
} // namespace bq
