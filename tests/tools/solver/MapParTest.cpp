// Each level map's par, the shots of its proved solution: kept in the map, written by the
// solver without disturbing the rest of the file, and held by the check against a replay.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "support/GameRun.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"
#include "tools/solver/LevelSolver.hpp"
#include "tools/solver/MapPar.hpp"
#include "tools/solver/SolutionCheck.hpp"

namespace bq {
namespace {

// Compares the par property of level maps with the "up" events in their solution scripts, then
// puts the par writer and the solution check through edited maps. The first test reads the source
// levels in place; the others work on copies in temporary directories, so the source maps keep
// their contents. Reading and writing a par happens in this process, while the check is handed the
// game binary.
const std::filesystem::path kAssets = BONQUIL_SOURCE_ASSETS;

// A shot ends in one release, so only "up" events count: a press, two moves and a release make one
// shot. The script must exist and parse, since the JSON parser throws on an empty stream.
int releases(const std::filesystem::path& solution) {
    int shots = 0;
    const auto script = nlohmann::json::parse(std::ifstream(solution));
    for (const auto& e : script["events"])
        shots += e["type"] == "up" ? 1 : 0;
    return shots;
}

// The replay of every solution in the level tests counts its shots against the par too.
TEST(MapPar, EveryLevelMapsParIsTheShotsOfItsSolution) {
    int maps = 0;
    for (const auto& e : std::filesystem::directory_iterator(kAssets / "levels")) {
        // The whole file name has to match, with exactly two digits: level01.tmj is taken,
        // level1.tmj is passed over.
        if (!std::regex_match(e.path().filename().string(), std::regex(R"(level\d\d\.tmj)"))) continue;
        ++maps;
        const std::filesystem::path solution = LevelSolver::solutionFor(e.path());
        // Stops here before releases() tries to parse a file that is not there.
        ASSERT_TRUE(std::filesystem::exists(solution)) << solution;
        const std::optional<int> par = MapPar::read(e.path());
        ASSERT_TRUE(par.has_value()) << e.path() << " has no par";
        EXPECT_EQ(*par, releases(solution)) << e.path();
    }
    // With no map matched, the loop would check nothing and the test would still pass.
    EXPECT_GT(maps, 0);
}

TEST(MapPar, TheSolverWritesItInTiledsOwnLayout) {
    test::TempDir dir;
    const std::filesystem::path map = dir.path() / "level01.tmj";
    const std::string original = test::readFile(kAssets / "levels/level01.tmj");
    test::writeFile(map, original);
    std::string why;
    ASSERT_TRUE(MapPar::write(map, 2, why)) << why;
    // The text is compared, not the parsed JSON, so a change in spacing or key order alone would
    // fail too. This relies on level 1 already having a par of 2.
    EXPECT_EQ(test::readFile(map), original) << "the same par leaves the file as Tiled wrote it";

    ASSERT_TRUE(MapPar::write(map, 7, why)) << why;
    EXPECT_EQ(MapPar::read(map), 7);
    std::vector<std::string> names;
    const auto written = nlohmann::json::parse(test::readFile(map));
    for (const auto& p : written["properties"])
        names.push_back(p["name"]);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "Tiled keeps them in name order";
    // Two entries named par side by side would still count as sorted, so a second one has to be
    // ruled out separately.
    EXPECT_EQ(std::count(names.begin(), names.end(), "par"), 1);

    const std::filesystem::path broken = dir.path() / "broken.tmj";
    // Valid JSON with a number where the list of properties belongs, so the refusal comes from the
    // map's shape and not from a parse error.
    test::writeFile(broken, "{\"properties\": 3}");
    EXPECT_FALSE(MapPar::write(broken, 2, why));
    EXPECT_NE(why.find("properties"), std::string::npos) << why;
    EXPECT_EQ(test::readFile(broken), "{\"properties\": 3}") << "a map it cannot change is left as it was";
}

// A copy of level 1 beside its solution, with its par set to `par` (or taken away).
std::filesystem::path level1With(const test::TempDir& dir, std::optional<int> par) {
    auto map = nlohmann::json::parse(test::readFile(kAssets / "levels/level01.tmj"));
    auto& props = map["properties"];
    for (auto it = props.begin(); it != props.end(); ++it)
        if ((*it)["name"] == "par") {
            // Erasing invalidates the iterator, so the loop has to end at once.
            props.erase(it);
            break;
        }
    // The new par goes last, whatever the name order; with nullopt the copy is left without one.
    if (par) props.push_back({{"name", "par"}, {"type", "int"}, {"value", *par}});
    // The copy keeps its name because the solution's file name follows from the map's: level01.tmj
    // leads to solve_level01.json.
    const std::filesystem::path file = dir.path() / "level01.tmj";
    test::writeFile(file, map.dump());
    return file;
}

TEST(MapPar, TheCheckFailsAParTheSolutionDoesNotMatch) {
    struct Case {
        const char* name;
        std::optional<int> par;
        std::string says;
    };
    const Case cases[] = {
        {"stale", 5, "par 5 is stale: the solution takes 2 shots (set the map property par to 2"},
        {"missing", std::nullopt, "no par; the solution takes 2 shots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::filesystem::path map = level1With(dir, c.par);
        const auto v = SolutionCheck::check(map, LevelSolver::solutionFor(map), test::gameBinary());
        // Stale covers the par as well as the replay, so the kind alone does not say that the
        // solution lost; `won` tells the two apart.
        EXPECT_EQ(v.kind, SolutionCheck::Kind::Stale) << v.line;
        EXPECT_TRUE(v.won) << "the solution itself still wins";
        EXPECT_NE(v.line.find(c.says), std::string::npos) << v.line;
    }
    // The same mismatch through the command line, where it must also show in the exit status.
    test::TempDir dir;
    const std::filesystem::path map = level1With(dir, 5);
    const test::GameRun r = test::runGame({"--check-level", map.string()});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.out.find(map.string() + ": par 5 is stale"), std::string::npos) << r.out;
}

} // namespace
} // namespace bq
