/*
 * Tests how TiledMap turns Tiled maps into scene objects and how it reports faults in them. One
 * test loads good.tmj over a small template and checks positions, sizes, references and
 * properties; two parameterised suites pass broken files, or good.tmj with a fault edited in, to
 * expectProblems, which holds TiledMap::check and TiledMap::load to the same answer. Other tests
 * compare the Tiled project and its object types file with the prefabs, check the shipped levels,
 * send them through Tiled and back, and run the game itself on good and bad maps.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "game/camera/FollowCamera.hpp"
#include "game/level/CloudPlatform.hpp"
#include "game/level/Path.hpp"
#include "game/level/PathTraveller.hpp"
#include "game/level/StageLook.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/TiledMap.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;
// BONQUIL_TEST_DATA comes from the build as a string literal, so the tests don't depend on the
// working directory.
const fs::path kData = fs::path(BONQUIL_TEST_DATA) / "levels";
const fs::path kTemplate = kData / "template.json";

// Compares x and y and leaves z out. The streamed letter tells which of the two was off.
void expectNear(Vec3 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-4) << "y";
}

TEST(TiledMap, LoadsTheMapOnTopOfTheTemplate) {
    test::TestEngine t;
    // Names the template outright, so the test rests on its own small scene and not on the game's
    // default template.
    TiledMap::load(t.scene(), kData / "good.tmj", kTemplate);
    Engine& e = t.engine();

    // 32 pixels a unit, y up from the map's bottom edge (10 tiles of 32).
    SceneObject* ball = e.findWithTag("ball");
    ASSERT_NE(ball, nullptr);
    expectNear(ball->transform().position(), {2, 2});
    // Map properties reach the template's components and the Level object.
    EXPECT_FLOAT_EQ(e.find("Main Camera")->getComponent<FollowCamera>()->countdownValue, 7);
    EXPECT_EQ(e.find("Level")->getComponent<StageLook>()->stage, 2);

    // A rectangle stands at its centre and gives its size.
    SceneObject* ground = e.find("platformaGore");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->tag(), "ground");
    // The size is 4 by 2 units, so with its centre at (2, 1) the rectangle spans x from 0 to 4 and
    // y from 0 to 2: its bottom edge lies on the map's bottom edge.
    expectNear(ground->transform().position(), {2, 1});
    EXPECT_EQ(ground->getComponent<BoxCollider2D>()->size(), (Vec2{4, 2}));

    // Polylines give points; object properties are references; an int fills a float.
    auto* path = e.find("way")->getComponent<Path>();
    expectNear(e.find("way")->transform().position(), {10, 5});
    ASSERT_EQ(path->points.size(), 3u);
    EXPECT_EQ(path->points[2], (Vec2{4, 2}));
    auto* mover = e.find("TravellingPlatform")->getComponent<PathTraveller>();
    // The map holds an object id; after loading, the reference must lead to the very Path
    // component that belongs to "way", not to a copy.
    EXPECT_EQ(mover->path.get(), path);
    EXPECT_FLOAT_EQ(mover->speed, 3);
    // The cloud, classed by "class" as Tiled 1.9 writes it, sits in a layer of a group: both offsets count.
    expectNear(e.find("Cloud")->transform().position(), {264.0f / 32, (320.0f - 132) / 32});
    EXPECT_FLOAT_EQ(e.find("Cloud")->getComponent<CloudPlatform>()->explodeTime, 2.5f);
    EXPECT_FLOAT_EQ(e.find("Cloud")->getComponent<CloudPlatform>()->reappearTime, 2); // the prefab's

    // Tiled turns a rectangle clockwise about its top-left corner; the world turns counter-clockwise.
    SceneObject* pad = e.find("Trampoline");
    // A quarter turn clockwise takes the up vector from (0, 1) to (1, 0). A turn the wrong way
    // would give (-1, 0), so the sign of x shows the direction.
    EXPECT_NEAR(pad->transform().up().x, 1, 1e-5);
    EXPECT_NEAR(pad->transform().up().y, 0, 1e-5);
    expectNear(pad->transform().position(), {92.0f / 32, 3});
}

// One broken file and the problems it must give. PrintTo makes GoogleTest show the file name in
// its output where it would otherwise dump the struct's bytes.
struct BadMap {
    const char* file;
    std::vector<std::string> lines; // each expected after "FILE: "
    friend void PrintTo(const BadMap& m, std::ostream* os) { *os << m.file; }
};

void expectProblems(test::TestEngine& t, const fs::path& file, const std::vector<std::string>& lines) {
    const std::vector<std::string> problems = TiledMap::check(file, kTemplate);
    ASSERT_EQ(problems.size(), lines.size()) << testing::PrintToString(problems);
    // rfind with start position 0 can match at the beginning and nowhere else, so 0 means the
    // problem starts with the expected text.
    for (std::size_t i = 0; i < problems.size(); ++i)
        EXPECT_EQ(problems[i].rfind(file.string() + ": " + lines[i], 0), 0u) << problems[i];

    // Loading it says the same, and leaves nothing behind.
    try {
        TiledMap::load(t.scene(), file, kTemplate);
        ADD_FAILURE() << "loaded a bad map";
    } catch (const SceneFileError& err) {
        // The exception's text has to contain the first problem; later ones are not looked for.
        EXPECT_NE(std::string(err.what()).find(problems.front()), std::string::npos);
    }
    t.frames(1); // what a failed build made goes with the frame's other destroys
    EXPECT_TRUE(t.scene().objects().empty());
}

class TiledMapErrors : public testing::TestWithParam<BadMap> {};

TEST_P(TiledMapErrors, NameTheFileTheObjectAndTheFault) {
    test::TestEngine t;
    expectProblems(t, kData / GetParam().file, GetParam().lines);
}

// Every file here must give exactly one problem, so a fault that set off a follow-up message would
// fail the count in expectProblems.
INSTANTIATE_TEST_SUITE_P(
    Maps, TiledMapErrors,
    testing::Values(BadMap{"not_json.tmj", {"not valid JSON at line 3, column"}},
                    BadMap{"not_a_map.tmj", {"not a Tiled map"}},
                    BadMap{"unknown_class.tmj", {"object 5 \"ufo\" (Spaceship): unknown class \"Spaceship\""}},
                    BadMap{"no_class.tmj", {"object 5 \"thing\" (): has no class"}},
                    BadMap{"unknown_property.tmj", {"object 5 \"c\" (Cloud): unknown property \"explodeTme\""}},
                    BadMap{"wrong_type.tmj",
                           {"object 5 \"c\" (Cloud): property \"explodeTime\" is a string, expected a float"}},
                    BadMap{"missing_reference.tmj",
                           {"object 5 \"mover\" (TravellingPlatform): property \"path\" refers to missing object 42"}},
                    BadMap{"unknown_map_property.tmj", {"map property \"gravity\": unknown"}}),
    [](const testing::TestParamInfo<BadMap>& info) {
        // GoogleTest allows letters, digits and underscores in a parameter's name, so the
        // extension goes: "not_json.tmj" becomes "not_json".
        std::string n = info.param.file;
        return n.substr(0, n.find('.'));
    });

/// good.tmj with one fault put in.
struct EditedMap {
    // Used unchanged as the test's name, so it must be unique in the suite and made of letters,
    // digits and underscores.
    const char* name;
    // Changes the parsed map in place before it is written out; the lambdas take auto& and get the
    // whole document.
    std::function<void(nlohmann::json& map)> edit;
    std::vector<std::string> lines;
    friend void PrintTo(const EditedMap& m, std::ostream* os) { *os << m.name; }
};

// Finds an object by id in the first layer and returns a reference into the map, so an assignment
// through it changes the document. Objects in other layers, such as the cloud, are not found. A
// missing id throws, so a change to good.tmj shows up as a clear error and not as an edit that
// does nothing.
nlohmann::json& object(nlohmann::json& map, int id) {
    for (auto& o : map["layers"][0]["objects"])
        if (o["id"] == id) return o;
    throw std::runtime_error("good.tmj has no object " + std::to_string(id));
}

class TiledMapFaults : public testing::TestWithParam<EditedMap> {};

TEST_P(TiledMapFaults, AreReportedNotThrown) {
    test::TestEngine t;
    // Read afresh for each case, so edits don't pile up from one case to the next.
    nlohmann::json map = SceneFile::readJson(kData / "good.tmj");
    GetParam().edit(map);
    const fs::path file = t.dataDir() / "edited.tmj";
    // The stream is a temporary that closes at the end of the statement, so the whole text is in
    // the file before expectProblems opens it.
    std::ofstream(file) << map.dump(1);
    expectProblems(t, file, GetParam().lines);
}

// Ids of good.tmj: 3 BallStart, 4 Gate, 5 Ground, 6 Path "way" (3 points), 7 TravellingPlatform on
// it, 9 Trampoline; layer 1 is a group holding the cloud's layer.
INSTANTIATE_TEST_SUITE_P(
    Maps, TiledMapFaults,
    testing::Values(
        // Members of the wrong JSON type.
        EditedMap{"name_a_number",
                  [](auto& m) { object(m, 5)["name"] = 7; },
                  {"object 5 \"\" (Ground): \"name\" is not a string"}},
        EditedMap{"class_a_number",
                  [](auto& m) { object(m, 4)["type"] = 6; },
                  {"object 4 \"\" (): \"type\" is not a string", "map: no Gate"}},
        EditedMap{"rotation_a_string",
                  [](auto& m) { object(m, 9)["rotation"] = "90"; },
                  {"object 9 \"\" (Trampoline): \"rotation\" is not a number"}},
        EditedMap{"width_a_string",
                  [](auto& m) { object(m, 5)["width"] = "128"; },
                  {"object 5 \"platformaGore\" (Ground): \"width\" is not a number"}},
        EditedMap{"visible_a_number",
                  [](auto& m) { object(m, 5)["visible"] = 1; },
                  {"object 5 \"platformaGore\" (Ground): \"visible\" is not true or false"}},
        EditedMap{"polyline_not_points",
                  [](auto& m) {
                      // These braces make an array of number pairs, [[0, 0], [4, 0]], where Tiled
                      // writes objects with "x" and "y". The path is left without usable points,
                      // so the platform that refers to it is reported as well.
                      object(m, 6)["polyline"] = {{0, 0}, {4, 0}};
                  },
                  {"object 6 \"way\" (Path): \"polyline\" is not an array of points",
                   "object 7 \"\" (TravellingPlatform): property \"path\" refers to object 6 \"way\" (Path), which "
                   "has fewer than 2 points"}},
        EditedMap{"layer_type_a_number",
                  [](auto& m) { m["layers"][1]["type"] = 3; },
                  {"layers[1]: \"type\" is not a string"}},
        EditedMap{"layer_offset_a_string",
                  [](auto& m) { m["layers"][1]["layers"][0]["offsetx"] = "0"; },
                  {"layers[1].layers[0]: \"offsetx\" is not a number"}},
        EditedMap{"map_type_a_number", [](auto& m) { m["type"] = 1; }, {"not a Tiled map"}},
        EditedMap{"property_not_an_object",
                  [](auto& m) { object(m, 7)["properties"][1] = "speed"; },
                  {"object 7 \"\" (TravellingPlatform): properties[1] is not an object"}},
        EditedMap{"property_name_a_number",
                  [](auto& m) { object(m, 7)["properties"][1]["name"] = 3; },
                  {"object 7 \"\" (TravellingPlatform): properties[1]: \"name\" is not a string"}},
        EditedMap{"property_type_a_number",
                  [](auto& m) { object(m, 7)["properties"][1]["type"] = 3; },
                  {"object 7 \"\" (TravellingPlatform): property \"speed\": \"type\" is not a string"}},
        EditedMap{"properties_not_an_array",
                  [](auto& m) { object(m, 7)["properties"] = 1; },
                  {"object 7 \"\" (TravellingPlatform): \"properties\" is not an array"}},
        EditedMap{"map_property_not_an_object",
                  [](auto& m) { m["properties"][1] = 2; },
                  {"map: properties[1] is not an object"}},
        EditedMap{"map_property_type_a_number",
                  [](auto& m) { m["properties"][0]["type"] = 2; },
                  {"map: property \"stage\": \"type\" is not a string"}},
        // Numbers that would abort inside Box2D or overflow where they are used.
        EditedMap{"x_past_any_level",
                  [](auto& m) { object(m, 5)["x"] = 1e300; },
                  {"object 5 \"platformaGore\" (Ground): \"x\" is 1e+300, past the 10000000 a map may hold"}},
        EditedMap{"rotation_past_any_level",
                  [](auto& m) { object(m, 9)["rotation"] = -1e20; },
                  {"object 9 \"\" (Trampoline): \"rotation\" is -1e+20, past"}},
        EditedMap{"layer_offsets_adding_up",
                  [](auto& m) {
                      // Each offset is within the limit of 10000000, but the two nested layers add
                      // up to 18000000. The fault is reported on the cloud, where the sum is used,
                      // and not on either layer.
                      m["layers"][1]["offsetx"] = 9e6;
                      m["layers"][1]["layers"][0]["offsetx"] = 9e6;
                  },
                  {"object 8 \"\" (Cloud): with its layers' offsets, lies past"}},
        EditedMap{"negative_width",
                  [](auto& m) { object(m, 5)["width"] = -128; },
                  {"object 5 \"platformaGore\" (Ground): a negative \"width\" or \"height\""}},
        EditedMap{"flat_polygon",
                  [](auto& m) {
                      // The polyline goes first so that the object has one shape. The three
                      // corners (0, 0), (32, 32) and (64, 64) lie on one line, so the area is 0.
                      // The platform's reference to this path draws no second message, unlike in
                      // the cases where the points can't be read.
                      object(m, 6).erase("polyline");
                      object(m, 6)["polygon"] = {{{"x", 0}, {"y", 0}}, {{"x", 32}, {"y", 32}}, {{"x", 64}, {"y", 64}}};
                  },
                  {"object 6 \"way\" (Path): \"polygon\" encloses no area"}},
        EditedMap{"point_past_any_level",
                  [](auto& m) { object(m, 6)["polyline"][1]["y"] = 5e15; },
                  {"object 6 \"way\" (Path): \"polyline\" is not an array of points within 10000000 pixels",
                   "object 7 \"\" (TravellingPlatform): property \"path\" refers to object 6 \"way\" (Path), which "
                   "has fewer than 2 points"}},
        EditedMap{"map_taller_than_any_level",
                  [](auto& m) { m["tileheight"] = 1e300; },
                  {"map: \"height\" times \"tileheight\" is"}},
        EditedMap{"stage_at_the_end_of_int",
                  [](auto& m) { m["properties"][0]["value"] = -2147483648LL; },
                  {"map property \"stage\": has a value out of range"}},
        EditedMap{"float_property_past_any_level",
                  [](auto& m) {
                      // 1e38 still fits in a float, whose largest value is about 3.4e38, so this
                      // case shows that the limit on properties is tighter than the type's own.
                      object(m, 7)["properties"][1] = {{"name", "speed"}, {"type", "float"}, {"value", 1e38}};
                  },
                  {"object 7 \"\" (TravellingPlatform): property \"speed\" has a value out of range"}},
        // A class name longer than the file system allows is a class that does not exist.
        EditedMap{"class_name_too_long",
                  [](auto& m) { object(m, 5)["type"] = std::string(300, 'A'); },
                  {"object 5 \"platformaGore\" (" + std::string(300, 'A') + "): unknown class"}},
        // A box too thin for a float passes the map's own checks: the fields are set as the game sets them.
        EditedMap{"box_thinner_than_a_float", [](auto& m) { object(m, 5)["height"] = 1e-300; }, {"objects["}},
        // A field of a template component is no level setting unless the Level class has it.
        EditedMap{"map_property_outside_level",
                  [](auto& m) {
                      // Appended after the map's own properties, so those stay valid and the new
                      // one is the single fault.
                      m["properties"].push_back({{"name", "orthographicSize"}, {"type", "float"}, {"value", 9}});
                  },
                  {"map property \"orthographicSize\": unknown"}}),
    [](const testing::TestParamInfo<EditedMap>& info) { return std::string(info.param.name); });

// Unlike TiledMap::load, which throws SceneFileError, loading through the engine must turn the
// fault into a log message. The capture has to exist before the load to see it.
TEST(TiledMap, ABadMapInTheGameLeavesAnEmptySceneAndTheMessage) {
    test::TestEngine t;
    test::LogCapture log;
    t.engine().loadSceneNow(kData / "unknown_class.tmj");
    EXPECT_TRUE(log.contains("unknown class \"Spaceship\""));
    EXPECT_TRUE(t.scene().objects().empty());
}

// The project file is what designers see in Tiled: each member must be a field of its prefab,
// with the prefab's own value as its default, or a map would mean something other than it shows.
// The Level class types the map's properties, which also set the level template's fields.
TEST(TiledMap, ProjectTypesMatchThePrefabs) {
    test::TestEngine t;
    const nlohmann::json project = SceneFile::readJson(t.engine().asset("levels/bonquil.tiled-project"));
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(project["propertyTypes"].empty());
    for (const auto& cls : project["propertyTypes"]) {
        if (cls.value("type", "") != "class") continue; // an enum lists the values a member may take
        const std::string name = cls["name"];
        SCOPED_TRACE(name);
        // A class with no prefab file of the same name has nothing to be compared with. The tree
        // is a copy, so the Level case can replace it.
        nlohmann::json tree = *SceneFile::prefab("prefabs/" + name + ".json");
        // For the Level class the search covers the Level prefab and the template's objects,
        // joined under one made-up root. The prefab is put first, so a field that both have is
        // compared with the prefab's value.
        if (name == "Level") {
            nlohmann::json all = SceneFile::readJson(t.engine().asset("scenes/level_template.json"))["objects"];
            all.insert(all.begin(), tree);
            tree = {{"children", all}};
        }
        for (const auto& member : cls["members"]) {
            const std::string field = member["name"];
            const nlohmann::json* entry = nullptr;
            // Breadth-first search for the first component whose registered type has the field;
            // nearer objects win over deeper ones. The queue holds pointers into the tree, which
            // stays unchanged while they are in use.
            std::vector<const nlohmann::json*> queue{&tree};
            while (!entry && !queue.empty()) {
                const nlohmann::json* o = queue.front();
                queue.erase(queue.begin());
                if (o->contains("components"))
                    for (const auto& c : (*o)["components"])
                        if (const ComponentType* type = Registry::instance().find(c.value("type", ""));
                            !entry && type && type->field(field))
                            entry = &c;
                if (o->contains("children"))
                    for (const auto& ch : (*o)["children"])
                        queue.push_back(&ch);
            }
            // Stops the test here, because the comparison below reads through the pointer.
            ASSERT_NE(entry, nullptr) << field << " is no field of the prefab";
            // A field the prefab doesn't write out keeps the component's built-in default, and
            // that value is not compared. Object references are left out too.
            if (entry->contains(field) && member["type"] != "object") {
                EXPECT_EQ((*entry)[field], member["value"]) << field;
            }
        }
    }
}

// Tiled 1.8 shows an object's fields only from the object types file, so it must say what the
// project says, for every prefab that a map may place.
TEST(TiledMap, ObjectTypesFileMatchesTheProject) {
    test::TestEngine t;
    const fs::path project = t.engine().asset("levels/bonquil.tiled-project");
    const nlohmann::json doc = SceneFile::readJson(project);
    ASSERT_TRUE(doc["objectTypesFile"].is_string());
    // The project names the types file relative to its own folder.
    const nlohmann::json types = SceneFile::readJson(project.parent_path() / doc["objectTypesFile"].get<std::string>());
    // Members by class name, without the enums and without Level, which types the map's properties
    // and is not an object to place.
    std::map<std::string, nlohmann::json> members;
    for (const auto& cls : doc["propertyTypes"])
        if (cls["name"] != "Level" && cls.value("type", "") == "class") members[cls["name"]] = cls["members"];

    std::set<std::string> prefabs;
    for (const auto& f : fs::directory_iterator(t.engine().asset("prefabs")))
        if (f.path().extension() == ".json" && f.path().stem() != "Level") prefabs.insert(f.path().stem().string());
    std::set<std::string> inProject, inTypes;
    for (const auto& [name, m] : members)
        inProject.insert(name);
    for (const auto& type : types) {
        const std::string name = type["name"];
        SCOPED_TRACE(name);
        inTypes.insert(name);
        ASSERT_TRUE(members.count(name)) << "not a class of the project";
        // Rebuilt with the three keys that are compared, so other keys in the types file make no
        // difference. The arrays compare in order, so both files must list the fields in the same
        // order; a type without properties must match a class with an empty member list.
        nlohmann::json props = nlohmann::json::array();
        for (const auto& p : type.value("properties", nlohmann::json::array()))
            props.push_back({{"name", p["name"]}, {"type", p["type"]}, {"value", p["value"]}});
        EXPECT_EQ(props, members[name]);
    }
    // Equal sets catch a gap on either side: a new prefab missing from one of the files, or an
    // entry left behind after its prefab is gone.
    EXPECT_EQ(inTypes, prefabs);
    EXPECT_EQ(inProject, prefabs);
}

TEST(TiledMap, TheShippedLevelsPassTheCheck) {
    test::TestEngine t;
    for (int n = 1; n <= 6; ++n) {
        // Level n is scene n + 1, so the loop asks for scenes 2 to 7.
        const fs::path file = t.engine().asset(SceneManager::scenePath(n + 1));
        EXPECT_EQ(TiledMap::check(file), std::vector<std::string>{}) << file;
    }
}

// Gives what std::system returns, which on POSIX is a wait status and not the plain exit code, so
// callers compare it with 0 alone.
int run(const std::string& command) { return std::system(command.c_str()); }

/// Numbers the private ids a prefab's inner objects get (negative, from a counter that runs on
/// across conversions) by first appearance, so two conversions of one map compare equal.
nlohmann::json samePrivateIds(nlohmann::json j) {
    // Maps each private id to its number. The ids -7, -9, -7 become -1, -2, -1: the first is
    // entered as 1, the second as 2, and the third finds the entry already there. Ids of 0 and
    // above come through unchanged and have to match as they are.
    std::map<std::int64_t, std::int64_t> seen;
    // A lambda can't name itself, so it gets itself as the first argument in order to recurse.
    auto walk = [&seen](auto& self, nlohmann::json& n) -> void {
        if (n.is_object()) {
            for (const char* key : {"id", "ref"})
                if (n.contains(key) && n[key].is_number_integer() && n[key].get<std::int64_t>() < 0)
                    n[key] = -(seen.try_emplace(n[key].get<std::int64_t>(), seen.size() + 1).first->second);
            for (auto& [key, value] : n.items())
                self(self, value);
        } else if (n.is_array()) {
            for (auto& v : n)
                self(self, v);
        }
    };
    walk(walk, j);
    return j;
}

// A map saved by Tiled (to TMX and back) is the same level.
TEST(TiledMap, LevelsSurviveATiledRoundTrip) {
    // Without a tiled program on the PATH the test is skipped, not failed.
    if (run("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "tiled is not installed";
    test::TestEngine t;
    for (int n = 1; n <= 6; ++n) {
        const fs::path file = t.engine().asset(SceneManager::scenePath(n + 1));
        const fs::path tmx = t.dataDir() / ("round" + std::to_string(n) + ".tmx");
        const fs::path back = t.dataDir() / ("round" + std::to_string(n) + ".tmj");
        // The offscreen platform lets Qt run without a display, as on a build server.
        const std::string tiled = "QT_QPA_PLATFORM=offscreen tiled --export-map ";
        // The first export writes TMX and the second reads it back into JSON; if either fails
        // there is no file to compare, so the test stops.
        ASSERT_EQ(run(tiled + "'" + file.string() + "' '" + tmx.string() + "' >/dev/null 2>&1"), 0);
        ASSERT_EQ(run(tiled + "'" + tmx.string() + "' '" + back.string() + "' >/dev/null 2>&1"), 0);
        // The shipped maps set fields of the real template (the camera's countdown and glide).
        const fs::path real = TiledMap::defaultTemplate();
        const auto a = TiledMap::convert(file, real), b = TiledMap::convert(back, real);
        EXPECT_TRUE(b.problems.empty()) << testing::PrintToString(b.problems);
        // The objects are compared after renumbering, because the second conversion draws later
        // private ids than the first.
        EXPECT_EQ(samePrivateIds(a.objects), samePrivateIds(b.objects)) << file;
        EXPECT_EQ(a.templateObjects, b.templateObjects) << file;
    }
}

TEST(TiledMap, CheckLevelCommandPrintsProblemsOrOk) {
    const std::string bad = (kData / "missing_essentials.tmj").string();
    test::GameRun r = test::runGame({"--check-level", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(bad + ": map: no BallStart"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(bad + ": map: no Gate"), std::string::npos) << r.out;

    // Two folders up from the test data and then down into assets, so the data folder must stay at
    // that depth.
    const std::string good =
        (fs::path(BONQUIL_TEST_DATA).parent_path().parent_path() / "assets/levels/level01.tmj").string();
    r = test::runGame({"--check-level", good});
    EXPECT_EQ(r.status, 0);
    // The ok line must open the output; the note about the level's solving script may come
    // anywhere in it.
    EXPECT_EQ(r.out.rfind(good + ": ok\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("solve_level01.json still wins"), std::string::npos) << r.out;
}

// A designer's headless run or a script must see a broken map fail, not a quiet empty scene.
TEST(TiledMap, AHeadlessRunOfABadMapFails) {
    test::TempDir dir;
    // Runs the game for five frames without a window and gives its exit status. The data directory
    // is a temporary one, so a run leaves nothing in the user's own.
    const auto headless = [&](const char* map) {
        return test::runGame({"--headless", "--frames", "5", "--data-dir", dir.path().string(), "--scene",
                              (kData / map).string()})
            .status;
    };
    EXPECT_EQ(headless("unknown_class.tmj"), 1);
    // The same options with a good map must succeed, which shows that the status 1 above comes
    // from the map.
    EXPECT_EQ(headless("good.tmj"), 0);
}

} // namespace
} // namespace bq
