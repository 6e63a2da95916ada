// Stars in the real game binary: level 1's solution earns all three, a burst on the way costs the
// heart's star (and the par's, for the shot it took), and the level selection shows the win.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

const std::string kData = BONQUIL_TEST_DATA;
const std::string kAssets = BONQUIL_SOURCE_ASSETS;

// A level's own solution ships with the game; other scripts are the tests' own.
nlohmann::json events(const std::string& file) {
    const std::string folder = file.starts_with("solve_level") ? kAssets + "/levels/solutions/" : kData + "/levels/";
    return nlohmann::json::parse(std::ifstream(folder + file))["events"];
}

// One shot into the first pit's spikes, then level 1's solution from the start the burst brings
// the ball back to.
nlohmann::json burstThenSolution() {
    nlohmann::json out = nlohmann::json::array();
    const auto spikes = events("spikes_level01.json");
    for (int i = 0; i < 4; ++i)
        out.push_back(spikes[i]);
    for (auto e : events("solve_level01.json")) {
        e["t"] = e["t"].get<double>() + 4.1;
        out.push_back(e);
    }
    return out;
}

test::GameRunSettings withinTwoMinutes() {
    test::GameRunSettings s;
    s.timeoutSeconds = 120;
    return s;
}

// The run ends by itself once the win panel is up; `frames` more lets the stars fill.
nlohmann::json play(const test::TempDir& dir, const std::string& scene, const nlohmann::json& script, long frames = 0) {
    const auto input = dir.path() / "input.json";
    std::ofstream(input) << nlohmann::json{{"events", script}}.dump();
    std::vector<std::string> args = {"--offline", "--scene", scene, "--input", input.string()};
    if (frames > 0) args.insert(args.end(), {"--frames", std::to_string(frames)});
    const test::GameRun run = test::runHeadless(dir, args, withinTwoMinutes());
    EXPECT_EQ(run.status, 0) << run.output;
    return run.report;
}

TEST(LevelScore, TheSolutionEarnsThreeStarsAndABurstCostsTheHeartsStar) {
    test::TempDir dir;
    // A copy whose par allows the extra shot: only the lost heart costs a star there.
    auto map = nlohmann::json::parse(std::ifstream(kAssets + "/levels/level01.tmj"));
    for (auto& p : map["properties"])
        if (p["name"] == "par") p["value"] = 3;
    const std::string lenient = (dir.path() / "level01_par3.tmj").string();
    std::ofstream(lenient) << map.dump();
    struct Case {
        const char* name;
        std::string scene;
        nlohmann::json script;
        int par, shots, stars;
    };
    const Case cases[] = {
        {"the solution", kAssets + "/levels/level01.tmj", events("solve_level01.json"), 2, 2, 3},
        {"a burst, then the solution", kAssets + "/levels/level01.tmj", burstThenSolution(), 2, 3, 1},
        {"a burst within par", lenient, burstThenSolution(), 3, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir run;
        const auto r = play(run, c.scene, c.script, 1300);
        ASSERT_TRUE(r["gate"]["won"]) << r["gate"];
        EXPECT_EQ(r["par"], c.par);
        EXPECT_EQ(r["shots"], c.shots);
        EXPECT_EQ(r["stars"], c.stars);
        EXPECT_EQ(r["menus"]["winStarsFilled"], c.stars) << "the panel fills the stars it earned";
        EXPECT_EQ(r["log"]["errors"], 0);
    }
}

TEST(LevelScore, TheLevelSelectionShowsTheStarsOfAWinAndALesserRunKeepsThem) {
    test::TempDir dir;
    const std::string level1 = kAssets + "/levels/level01.tmj";
    auto r = play(dir, level1, events("solve_level01.json"));
    EXPECT_EQ(r["prefs"]["LevelStars_1"], 3);
    EXPECT_EQ(r["prefs"]["LevelBestShots_1"], 2);
    EXPECT_TRUE(r["prefs"].contains("LevelBestTime_1"));
    r = play(dir, level1, burstThenSolution());
    EXPECT_EQ(r["stars"], 1);
    EXPECT_EQ(r["prefs"]["LevelStars_1"], 3) << "the best stars stay";
    EXPECT_EQ(r["prefs"]["LevelBestShots_1"], 2);

    const test::GameRun select = test::runHeadless(
        dir, {"--offline", "--scene", kAssets + "/scenes/level_select.json", "--frames", "60"}, withinTwoMinutes());
    ASSERT_EQ(select.status, 0) << select.output;
    const auto& menus = select.report["menus"];
    const std::string stars = menus["stars"];
    ASSERT_EQ(stars.size(), 84u);
    EXPECT_EQ(stars, "3" + std::string(83, '0'));
    EXPECT_EQ(menus["stageStars"], nlohmann::json::array({3, 0, 0}));
    EXPECT_EQ(menus["levels"].get<std::string>().substr(0, 2), "oc") << "the stars leave the unlocking as it was";
}

TEST(LevelScore, WithLessMotionTheStarsComeAtOnce) {
    test::TempDir dir;
    std::ofstream(dir.path() / "prefs.json") << R"({"ReduceMotion": 1})";
    const auto r = play(dir, kAssets + "/levels/level01.tmj", events("solve_level01.json"));
    EXPECT_EQ(r["stars"], 3);
    EXPECT_EQ(r["menus"]["winStarsFilled"], 3) << "filled as the panel comes up";
}

} // namespace
} // namespace bq
