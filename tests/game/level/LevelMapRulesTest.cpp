/*
 * Checks the level rules that TiledMap applies to a map file. One test confirms that the game's
 * rules and template are in place; the rest is a table of cases run by one parameterised body.
 * Each case takes a fresh parse of good.tmj, changes the JSON in memory, writes it to the test
 * engine's data folder and runs TiledMap::check on that file. The problems reported must match the
 * case's list in number, order and opening text, so a rule that reports twice or stays silent
 * fails its case.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "game/level/LevelMapRules.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/TiledMap.hpp"
#include "platform/core/TiledMapRules.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;
const fs::path kData = fs::path(BONQUIL_TEST_DATA) / "levels";
// Must stay below kData: globals in one source file are initialised from top to bottom, and this
// one is built from the other.
const fs::path kTemplate = kData / "template.json";

/// good.tmj with one change, and every line the check must give for it (each after "FILE: ").
struct RuleCase {
    const char* name;
    std::function<void(nlohmann::json& map)> edit;
    // In the order the check reports them. Each is matched as a prefix, so a message may go on
    // after the text given here.
    std::vector<std::string> lines;
    // GoogleTest finds this by argument lookup and shows the case's name where it prints the
    // parameter.
    friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

// Returns a reference into the map itself, so assigning through it edits the map. Adding or
// erasing objects may invalidate it. Only the first layer is searched.
nlohmann::json& object(nlohmann::json& map, int id) {
    for (auto& o : map["layers"][0]["objects"])
        if (o["id"] == id) return o;
    throw std::runtime_error("good.tmj has no object " + std::to_string(id));
}

// The id must be one good.tmj does not use; the cases count from 60.
nlohmann::json point(int id, const char* cls) {
    return {{"id", id},   {"name", ""},  {"type", cls},   {"x", 300},        {"y", 200},
            {"width", 0}, {"height", 0}, {"rotation", 0}, {"visible", true}, {"point", true}};
}

// The game's maps run on the game's rules from the start: every program links them.
TEST(LevelMapRules, AreTheMapLoadersFromTheStart) {
    // Read before a TestEngine exists, so the rules cannot depend on an engine having started.
    EXPECT_EQ(TiledMap::rules().templateScene, LevelMapRules::rules().templateScene);
    test::TestEngine t;
    EXPECT_EQ(TiledMap::defaultTemplate(), t.engine().asset("scenes/level_template.json"));
}

class LevelMapRulesCases : public testing::TestWithParam<RuleCase> {};

TEST_P(LevelMapRulesCases, RefuseAMapThatBreaksThem) {
    test::TestEngine t;
    nlohmann::json map = SceneFile::readJson(kData / "good.tmj");
    GetParam().edit(map);
    const fs::path file = t.dataDir() / "edited.tmj";
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the check reads it.
    std::ofstream(file) << map.dump(1);
    const std::vector<std::string> problems = TiledMap::check(file, kTemplate);
    // ASSERT rather than EXPECT: the loop below indexes the expected lines by the problems' count
    // and would run past their end.
    ASSERT_EQ(problems.size(), GetParam().lines.size()) << testing::PrintToString(problems);
    for (std::size_t i = 0; i < problems.size(); ++i)
        EXPECT_EQ(problems[i].rfind(file.string() + ": " + GetParam().lines[i], 0), 0u) << problems[i];
}

// Ids of good.tmj: 3 BallStart, 4 Gate, 5 Ground, 6 Path "way" (3 points), 7 TravellingPlatform on
// it, 9 Trampoline; the walls "wallmiddle (3)" and "wallmiddle (12)".
INSTANTIATE_TEST_SUITE_P(
    Maps, LevelMapRulesCases,
    testing::Values(
        // What every level holds.
        RuleCase{"no_essentials",
                 [](auto& m) {
                     auto& objects = m["layers"][0]["objects"];
                     // Goes backwards because erase shifts later elements down: after erasing
                     // index 4, the old 5 becomes 4 and has already been looked at.
                     for (std::size_t i = objects.size(); i-- > 0;)
                         if (objects[i]["type"] == "BallStart" || objects[i]["type"] == "Gate" ||
                             objects[i]["type"] == "Wall")
                             objects.erase(i);
                 },
                 {"map: no BallStart object (where the ball starts)", "map: no Gate object (the level's exit)",
                  "map: no Wall named \"wallmiddle (3)\" (the camera's bounds)",
                  "map: no Wall named \"wallmiddle (12)\" (the camera's bounds)"}},
        RuleCase{"two_ball_starts",
                 [](auto& m) { m["layers"][0]["objects"].push_back(point(60, "BallStart")); },
                 {"object 60 \"\" (BallStart): a second BallStart; a level has one"}},
        // References to an object of the wrong kind, and one left out.
        RuleCase{"path_to_a_ball_start",
                 [](auto& m) { object(m, 7)["properties"][0]["value"] = 3; },
                 {"object 7 \"\" (TravellingPlatform): property \"path\" refers to object 3 \"\" (BallStart); it must "
                  "be a Path"}},
        RuleCase{"path_to_itself",
                 [](auto& m) { object(m, 7)["properties"][0]["value"] = 7; },
                 {"object 7 \"\" (TravellingPlatform): property \"path\" refers to object 7 \"\" "
                  "(TravellingPlatform); it must be a Path"}},
        RuleCase{"path_of_one_point",
                 [](auto& m) {
                     // The outer braces are the array and the inner ones its single object,
                     // leaving the path one point. The complaint is expected on platform 7, which
                     // uses the path, not on the path itself.
                     object(m, 6)["polyline"] = nlohmann::json::array({{{"x", 0}, {"y", 0}}});
                 },
                 {"object 7 \"\" (TravellingPlatform): property \"path\" refers to object 6 \"way\" (Path), which "
                  "has fewer than 2 points"}},
        RuleCase{"no_path",
                 [](auto& m) { object(m, 7)["properties"].erase(0); },
                 {"object 7 \"\" (TravellingPlatform): needs the property \"path\" (a Path)"}},
        RuleCase{"path_unset",
                 [](auto& m) { object(m, 7)["properties"][0]["value"] = 0; },
                 {"object 7 \"\" (TravellingPlatform): needs the property \"path\" (a Path)"}},
        RuleCase{"hazards_without_their_points",
                 [](auto& m) {
                     auto& objects = m["layers"][0]["objects"];
                     // Gives Shooter 60, Portal 61 and Checkpoint 62, the ids and order the
                     // expected lines rely on.
                     int id = 60;
                     for (const char* cls : {"Shooter", "Portal", "Checkpoint"})
                         objects.push_back(point(id++, cls));
                 },
                 {"object 60 \"\" (Shooter): needs the property \"staticShootingPosition\" (a Marker)",
                  "object 61 \"\" (Portal): needs the property \"exit\" (a Marker)",
                  "object 62 \"\" (Checkpoint): needs the property \"startPoint\" (true for the level's starting "
                  "checkpoint, else false)"}}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace bq
