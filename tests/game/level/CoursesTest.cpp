// The forest courses in the real game binary: each level's solution wins it at the open gate.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "../ball/BallRig.hpp"
#include "platform/core/TiledMap.hpp"
#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

/// Every level map of the stage, by number, as the build found them: a map is played as soon as it
/// is checked in.
std::vector<int> levelMaps() { return {BONQUIL_LEVEL_NUMBERS}; }

/// For a run that must end by itself: one that hangs is stopped.
test::GameRunSettings withinTwoMinutes() {
    test::GameRunSettings s;
    s.timeoutSeconds = 120;
    return s;
}

class Courses : public testing::TestWithParam<int> {};

// Each map passes the checker, and its checked-in solution, replayed in the game binary, opens
// the gate and wins there with every heart and no respawn: the run ends by itself on the win panel.
TEST_P(Courses, TheMapIsSoundAndItsSolutionWinsAtTheGate) {
    const int level = GetParam();
    char map[32], name[32];
    std::snprintf(map, sizeof map, "levels/level%02d.tmj", level);
    std::snprintf(name, sizeof name, "solve_level%02d.json", level);
    {
        test::TestEngine checker; // the checker reads the map with an engine of no systems
        EXPECT_EQ(TiledMap::check(std::filesystem::path(BONQUIL_SOURCE_ASSETS) / map), std::vector<std::string>{});
    }
    const std::string solution = std::string(BONQUIL_SOURCE_ASSETS) + "/levels/solutions/" + name;
    ASSERT_TRUE(std::filesystem::exists(solution)) << "level " << level << " has no solution: write one with "
                                                   << "./run play --solve --level " << level;
    test::TempDir dir;
    // Offline, as the solver plays and as --check-level replays: no advert breaks into the course.
    const test::GameRun run = test::runHeadless(
        dir, {"--offline", "--level", std::to_string(level), "--input", solution}, withinTwoMinutes());
    ASSERT_EQ(run.status, 0) << run.output;
    const auto& r = run.report;
    EXPECT_EQ(r["log"]["errors"], 0);
    ASSERT_TRUE(r.contains("gate"));
    // Point pick-ups count as birds do: a solution may open the gate with them.
    EXPECT_GE(r["points"], r["pointsNeeded"]);
    EXPECT_TRUE(r["gate"]["open"]);
    EXPECT_TRUE(r["gate"]["won"]) << "ball at " << r.value("ball", nlohmann::json()) << ", gate at " << r["gate"];
    EXPECT_FALSE(r["lost"]);
    EXPECT_EQ(r["respawns"], 0);
    EXPECT_EQ(r["shots"], r["par"]) << "the map's par is the shots of its solution";
    EXPECT_EQ(r["stars"], 3);
    // The solver counts a lost heart as a miss, so a solution that loses one is stale: solve again.
    EXPECT_EQ(r["hearts"], 5) << "./run play --solve --level " << level;
    bool winPanel = false;
    for (const auto& p : r["menus"]["panels"])
        winPanel = winPanel || p == "LevelWinPanel";
    EXPECT_TRUE(winPanel) << r["menus"];
}

INSTANTIATE_TEST_SUITE_P(Forest, Courses, testing::ValuesIn(levelMaps()),
                         [](const testing::TestParamInfo<int>& i) { return "level" + std::to_string(i.param); });

/// Runs level 1 in the game binary with `events` for `frames` frames; returns its report.
nlohmann::json playLevel1(const test::TempDir& dir, const nlohmann::json& events, int frames) {
    const std::string script = (dir.path() / "script.json").string();
    std::ofstream(script) << nlohmann::json{{"events", events}}.dump();
    const test::GameRun run =
        test::runHeadless(dir, {"--level", "1", "--input", script, "--frames", std::to_string(frames)});
    EXPECT_EQ(run.status, 0) << run.output;
    return run.report;
}

// A drag begun while the camera glides back from the gate (the ball can be aimed by then) is the
// same shot as that drag once the camera is still.
TEST(Level1, TheOpeningAimLandsWhereTheSameDragLandsOnceTheCameraIsStill) {
    test::TempDir dir;
    const auto rest = playLevel1(dir, nlohmann::json::array(), 240)["ball"];
    const float x = rest["x"].get<float>(), y = rest["y"].get<float>();
    auto shot = [&](float t) {
        const auto at = [&](float dt, const char* type, float px, float py) {
            return nlohmann::json{{"t", t + dt}, {"type", type}, {"x", px}, {"y", py}, {"space", "world"}};
        };
        return nlohmann::json::array({at(0, "down", x, y), at(0.05f, "move", x - 1.6f, y - 1.6f),
                                      at(0.1f, "move", x - 3.3f, y - 3.25f), at(0.2f, "up", x - 3.3f, y - 3.25f)});
    };
    const auto gliding = playLevel1(dir, shot(3.1f), 480)["ball"];
    const auto still = playLevel1(dir, shot(5.0f), 480)["ball"];
    EXPECT_GT(still["x"].get<float>(), x + 5) << "the drag throws the ball forward";
    EXPECT_NEAR(gliding["x"].get<float>(), still["x"].get<float>(), 0.1f);
    EXPECT_NEAR(gliding["y"].get<float>(), still["y"].get<float>(), 0.1f);
}

// Level 5's updraft lifts a ball that has no sideways speed out of its top; the perch above the
// column catches it within seconds, where it can be aimed again, instead of leaving it bobbing at
// the column's top until it happens to fall through.
TEST(Level5, ABallInTheUpdraftWithNoSidewaysSpeedComesToRest) {
    test::BallRig r(std::string(BONQUIL_SOURCE_ASSETS) + "/levels/level05.tmj");
    r.seconds(0.5f);
    r.ball().transform().setPosition({21.5f, 5, 0}); // in the column, as after a straight-up shot from the pit
    r.body().setVelocity({0, 0});
    r.seconds(6);
    const Vec2 at = r.ballAt();
    r.seconds(1);
    EXPECT_LT(Vec2::distance(at, r.ballAt()), 0.05f) << "still at " << r.ballAt().x << ", " << r.ballAt().y;
    EXPECT_GT(r.ballAt().y, 13.0f) << "above the column, not " << r.ballAt().x << ", " << r.ballAt().y;
}

bool hasPanel(const nlohmann::json& report, const std::string& panel) {
    for (const auto& p : report["menus"]["panels"])
        if (p == panel) return true;
    return false;
}

/// Runs the game headless on `what` (`--level N` or `--scene FILE`) with `script` and no frame limit
/// (the run must end by itself); its report.
nlohmann::json playToTheEnd(const test::TempDir& dir, std::vector<std::string> what, const std::string& script) {
    what.insert(what.end(), {"--input", script});
    const test::GameRun run = test::runHeadless(dir, what, withinTwoMinutes());
    EXPECT_EQ(run.status, 0) << run.output;
    return run.report;
}

TEST(Level1, AWonLevelEndsAHeadlessRunByItselfAndOpensTheNextLevel) {
    test::TempDir dir;
    const auto r = playToTheEnd(dir, {"--level", "1"},
                                std::string(BONQUIL_SOURCE_ASSETS) + "/levels/solutions/solve_level01.json");
    EXPECT_TRUE(r["gate"]["won"]);
    EXPECT_FALSE(r["lost"]);
    EXPECT_EQ(r["prefs"]["levelReached"], 1);
    EXPECT_LT(r["frames"].get<int>(), 900);
    EXPECT_TRUE(hasPanel(r, "LevelWinPanel")) << r["menus"];
}

TEST(Level1, ThreeFallsOnTheSpikesWithNoContinueLoseTheLevelAndEndTheRun) {
    test::TempDir dir;
    auto map = nlohmann::json::parse(std::ifstream(std::string(BONQUIL_SOURCE_ASSETS) + "/levels/level01.tmj"));
    map["properties"].push_back({{"name", "chances"}, {"type", "int"}, {"value", 0}});
    const std::string copy = (dir.path() / "level01.tmj").string();
    std::ofstream(copy) << map.dump();
    // The one-time easy-mode offer, whose question is logged at error level, was answered before.
    std::ofstream(dir.path() / "prefs.json") << R"({"PauseMenuActivityChecker_WasAskedToChangeMode": 1})";
    const auto r = playToTheEnd(dir, {"--scene", copy}, std::string(BONQUIL_TEST_DATA) + "/levels/spikes_level01.json");
    EXPECT_TRUE(r["lost"]);
    EXPECT_FALSE(r["gate"]["won"]);
    EXPECT_EQ(r["respawns"], 2);
    EXPECT_EQ(r["lives"], 0);
    EXPECT_EQ(r["hearts"], 0);
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_EQ(r["prefs"]["DiedCount"], 3);
    EXPECT_TRUE(hasPanel(r, "losePanel")) << r["menus"];
}

TEST(Level1, ThreeFallsOnTheSpikesOfferTheContinue) {
    test::TempDir dir;
    const auto events =
        nlohmann::json::parse(std::ifstream(std::string(BONQUIL_TEST_DATA) + "/levels/spikes_level01.json"))["events"];
    const auto r = playLevel1(dir, events, 1100);
    EXPECT_FALSE(r["lost"]);
    EXPECT_TRUE(r["flags"]["stopGame"]);
    EXPECT_EQ(r["lives"], 0);
    EXPECT_EQ(r["chances"], 2);
    EXPECT_TRUE(hasPanel(r, "retryPanel")) << r["menus"];
    EXPECT_FALSE(hasPanel(r, "losePanel")) << r["menus"];
}

TEST(Level1, TheWinPanelsNextControlOpensLevel2) {
    test::TempDir dir;
    auto events = nlohmann::json::parse(
        std::ifstream(std::string(BONQUIL_SOURCE_ASSETS) + "/levels/solutions/solve_level01.json"))["events"];
    // The panel's next control, on the default headless screen, once the panel is up.
    events.push_back({{"t", 12.6}, {"type", "down"}, {"x", 767}, {"y", 446}, {"space", "screen"}});
    events.push_back({{"t", 12.7}, {"type", "up"}, {"x", 767}, {"y", 446}, {"space", "screen"}});
    const auto r = playLevel1(dir, events, 1100);
    EXPECT_EQ(r["scene"]["name"], "level02");
    EXPECT_EQ(r["prefs"]["levelReached"], 1);
    EXPECT_EQ(r["log"]["errors"], 0);
}

} // namespace
} // namespace bq
