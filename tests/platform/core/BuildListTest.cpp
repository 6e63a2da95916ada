/*
 * Checks the list that gives each scene its build index. The shipped list is read and sampled by
 * slot, and a table of malformed files must each raise an error that opens with the file's path
 * and the place at fault. Last, an engine whose assets hold no list must still start, then name
 * the absent file once a slot is asked for.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/BuildList.hpp"
#include "platform/core/SceneFile.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;

// What a designer reads in assets/config/build.json is the game's order of scenes.
TEST(BuildList, TheShippedListHoldsTheMenusThenEveryLevel) {
    const BuildList list = BuildList::read(fs::path(BONQUIL_SOURCE_ASSETS) / "config/build.json");
    // Two menus and 84 levels. Level n therefore sits at index n + 1: level29 at 30, level84 at
    // 85.
    ASSERT_EQ(list.size(), 86);
    EXPECT_EQ(list.path(0), "scenes/start.json");
    EXPECT_EQ(list.path(1), "scenes/level_select.json");
    EXPECT_EQ(list.path(2), "levels/level01.tmj");
    EXPECT_EQ(list.path(30), "levels/level29.tmj");
    EXPECT_EQ(list.path(85), "levels/level84.tmj");
    // An index past the end or below zero gives an empty path, not an exception.
    EXPECT_EQ(list.path(86), "");
    EXPECT_EQ(list.path(-1), "");
}

struct BadList {
    const char* name;
    const char* text; // nullptr: no file at all
    const char* says; // after "FILE: "
};

TEST(BuildList, ABadFileNamesItselfAndThePlace) {
    const BadList cases[] = {
        {"missing", nullptr, "cannot be read"},
        {"not_json", "{\"scenes\": [", "not valid JSON at line 1"},
        {"no_list", "{}", "the top level: needs a \"scenes\" list"},
        {"unknown_key", R"({"scenes": ["a.json"], "scene": []})", "the top level: unknown key \"scene\""},
        {"empty_list", R"({"scenes": []})", "scenes: expected a list of scene files"},
        {"not_a_path", R"({"scenes": ["a.json", 3]})", "scenes[1]: expected the path of a scene file"},
        {"outside", R"({"scenes": ["../elsewhere.json"]})", "scenes[0]: \"../elsewhere.json\" is not a path inside"},
        {"absolute", R"({"scenes": ["/tmp/a.json"]})", "scenes[0]: \"/tmp/a.json\" is not a path inside"},
        {"twice", R"({"scenes": ["a.json", "b.json", "./a.json"]})", "scenes[2]: \"./a.json\" is already on the list"},
    };
    test::TempDir dir;
    for (const BadList& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the file name, so it must be unique in the table: the cases share
        // one folder.
        const fs::path file = dir.path() / (std::string(c.name) + ".json");
        if (c.text) std::ofstream(file) << c.text;
        try {
            (void)BuildList::read(file);
            ADD_FAILURE() << "read a bad list";
        } catch (const SceneFileError& e) {
            // rfind from position 0 matches only at the start, so the message may go on after the
            // expected text, as it can after "is not a path inside".
            EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": " + c.says, 0), 0u) << e.what();
        }
    }
}

// Assets without a build list still run; asking for a slot says which file is missing.
TEST(SceneManager, AMissingBuildListIsAnErrorNamingTheFile) {
    test::TempDir assets;
    EngineConfig config;
    config.assetsDir = assets.path();
    test::TestEngine t({}, config);
    // Capturing begins after the engine is built, so the line looked for below must come from the
    // queries, not from start-up.
    test::LogCapture log;
    EXPECT_EQ(SceneManager::scenePath(SceneManager::kStartScene), "");
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
    EXPECT_TRUE(log.contains((assets.path() / "config/build.json").string() + ": cannot be read"));
    t.engine().loadSceneNow(SceneManager::kStartScene);
    EXPECT_TRUE(log.contains("build index 0 couldn't be loaded: the build list has 0 scenes"));
}

} // namespace
} // namespace bq
