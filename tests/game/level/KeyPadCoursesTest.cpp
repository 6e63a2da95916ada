// Level 1 won with no pointer: the recorded keyboard and gamepad solutions in the real game binary.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// One recording to replay, named relative to the levels directory of the test data.
struct NoPointer {
    const char* script;
    std::set<std::string> types; // the only event types it may hold
};

class Level1WithoutAPointer : public testing::TestWithParam<NoPointer> {};

TEST_P(Level1WithoutAPointer, TheRecordedSolutionWinsWithEveryHeart) {
    const std::string script = std::string(BONQUIL_TEST_DATA) + "/levels/" + GetParam().script;
    const nlohmann::json recorded = nlohmann::json::parse(std::ifstream(script));
    // Checked before the game is run: a single pointer event in the recording would let the level
    // be won in a way this test is meant to rule out.
    for (const auto& e : recorded["events"])
        EXPECT_TRUE(GetParam().types.contains(e["type"].get<std::string>())) << e;
    test::TempDir dir;
    test::GameRunSettings s;
    s.timeoutSeconds = 120;
    const test::GameRun run = test::runHeadless(dir, {"--offline", "--level", "1", "--input", script}, s);
    // Stops here on a failed or timed-out run and shows the game's output, since the report below
    // is worth reading only after a normal exit.
    ASSERT_EQ(run.status, 0) << run.output;
    const auto& r = run.report;
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_TRUE(r["gate"]["won"]) << "ball at " << r.value("ball", nlohmann::json());
    EXPECT_FALSE(r["lost"]);
    // No respawn and five hearts together show a clean solution, not one that won after losing the
    // ball.
    EXPECT_EQ(r["respawns"], 0);
    EXPECT_EQ(r["hearts"], 5);
}

INSTANTIATE_TEST_SUITE_P(Recorded, Level1WithoutAPointer,
                         testing::Values(NoPointer{"solve_level01_keys.json", {"keydown", "keyup"}},
                                         NoPointer{"solve_level01_pad.json", {"button", "axis"}}),
                         [](const testing::TestParamInfo<NoPointer>& i) {
                             // Names the case after its file: a script with "keys" in its name
                             // becomes Keyboard, anything else Gamepad. Test names must be unique,
                             // so a third script needs a branch of its own.
                             return std::string(i.param.script).find("keys") != std::string::npos ? "Keyboard"
                                                                                                  : "Gamepad";
                         });

} // namespace
} // namespace bq
