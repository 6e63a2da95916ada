// Scenes and maps far past any level are refused before their objects are made, by the check as
// by the load: built, they would take minutes and gigabytes, then fail inside the physics.
#include <gtest/gtest.h>

#include "platform/core/InputFile.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/TiledMap.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
const fs::path kTemplate = fs::path(BONQUIL_TEST_DATA) / "levels/template.json";
// The limit as text, so that the expected messages follow the constant when it changes.
const std::string kObjectLimit = std::to_string(InputFile::kMaxObjects);

// Makes n flat objects named o0 to o(n-1), usable as a scene's top level or as the children of an
// object or prefab.
json manyObjects(std::size_t n) {
    json objects = json::array();
    for (std::size_t i = 0; i < n; ++i)
        objects.push_back({{"name", "o" + std::to_string(i)}});
    return objects;
}

// The load must throw with exactly this message after the file's path. A frame is then stepped and
// the scene must be empty, so a refusal may not leave some of the objects behind. That also lets
// one engine serve several calls in a row.
void expectRefused(test::TestEngine& t, const fs::path& file, const std::string& message) {
    try {
        SceneFile::load(t.scene(), file);
        ADD_FAILURE() << "loaded " << file;
    } catch (const SceneFileError& e) {
        EXPECT_EQ(std::string(e.what()), file.string() + ": " + message);
    }
    t.frames(1);
    EXPECT_TRUE(t.scene().objects().empty());
}

struct LoadLimitsTest : testing::Test {
    // Declared before the engine because members are built in order: the engine's configuration is
    // made from this folder, and on the way out the engine is destroyed first.
    test::TempDir assets;
    test::TestEngine t{{}, test::ownAssets(assets)};
};

TEST_F(LoadLimitsTest, AScenePastTheObjectLimitIsRefusedWhereverItsObjectsAre) {
    const std::string refusal = "objects: more than the " + kObjectLimit + " objects a scene may hold";
    const fs::path roots = assets.path() / "scenes/roots.json";
    // One over the limit, with every object at the top level.
    test::writeFile(roots, json{{"objects", manyObjects(InputFile::kMaxObjects + 1)}}.dump());
    expectRefused(t, roots, refusal);

    // The children alone just meet the limit; their root is the one too many, so nested objects
    // must be counted too.
    const fs::path children = assets.path() / "scenes/children.json";
    test::writeFile(
        children,
        json{{"objects", json::array({{{"name", "root"}, {"children", manyObjects(InputFile::kMaxObjects)}}})}}.dump());
    expectRefused(t, children, refusal);

    // Few in the file, many once its prefabs are merged.
    test::writeFile(assets.path() / "prefabs/Crowd.json", json{{"children", manyObjects(100)}}.dump());
    // 100 entries, each a prefab root with 100 children, come to 100 x 101 = 10,100 objects. That
    // product has to stay above kMaxObjects for a refusal to be due.
    json crowds = json::array();
    for (int i = 0; i < 100; ++i)
        crowds.push_back({{"prefab", "prefabs/Crowd.json"}});
    const fs::path prefabs = assets.path() / "scenes/prefabs.json";
    test::writeFile(prefabs, json{{"objects", crowds}}.dump());
    expectRefused(t, prefabs, refusal);
}

TEST_F(LoadLimitsTest, ASceneFilePastTheSizeLimitIsRefusedUnread) {
    const fs::path file = assets.path() / "scenes/huge.json";
    // The padding alone fills the limit and the JSON around it goes past. The object list is
    // empty, so the object limit cannot be what refuses the file.
    test::writeFile(file, R"({"comment": ")" + std::string(InputFile::kMaxSceneBytes, ' ') + R"(", "objects": []})");
    expectRefused(t, file, "larger than the 4 MiB a JSON file may hold");
}

// Runs the check and the load on the same map and holds them together: the load must throw, and
// its message must be the first problem the check found. The check's whole list is returned for
// the caller to compare. If the check found nothing, an empty message is expected, which avoids
// calling front() on an empty vector.
std::vector<std::string> mapProblems(const fs::path& map) {
    test::TestEngine t;
    std::vector<std::string> problems = TiledMap::check(map, kTemplate);
    try {
        TiledMap::load(t.scene(), map, kTemplate);
        ADD_FAILURE() << "loaded " << map;
    } catch (const SceneFileError& e) {
        EXPECT_EQ(std::string(e.what()), problems.empty() ? "" : problems.front());
    }
    return problems;
}

// A small map with a single object layer, so the objects passed in are the only thing that varies.
json mapOf(const json& objects) {
    return {{"type", "map"},
            {"height", 10},
            {"tileheight", 32},
            {"layers", json::array({{{"type", "objectgroup"}, {"objects", objects}}})}};
}

TEST(LoadLimits, AMapPastTheObjectLimitIsRefusedBeforeItConverts) {
    test::TempDir dir;
    json walls = json::array();
    // Ids run from 1 to kMaxObjects + 1 inclusive, which is one object too many.
    for (std::size_t i = 1; i <= InputFile::kMaxObjects + 1; ++i)
        walls.push_back({{"id", i}, {"type", "Ground"}, {"x", 0}, {"y", 0}, {"width", 32}, {"height", 32}});
    const fs::path map = dir.path() / "crowded.tmj";
    test::writeFile(map, mapOf(walls).dump());
    // The list must hold this one problem and no others, so the walls themselves are not reported
    // on.
    EXPECT_EQ(mapProblems(map),
              std::vector<std::string>{map.string() + ": layers: " + std::to_string(InputFile::kMaxObjects + 1) +
                                       " objects, more than the " + kObjectLimit + " a level map may hold"});
}

TEST(LoadLimits, AMapFilePastTheSizeLimitIsRefusedUnread) {
    test::TempDir dir;
    json map = mapOf(json::array());
    // With no objects in the map, only the length of this text can cause the refusal.
    map["comment"] = std::string(InputFile::kMaxMapBytes, ' ');
    const fs::path file = dir.path() / "huge.tmj";
    test::writeFile(file, map.dump());
    EXPECT_EQ(mapProblems(file),
              std::vector<std::string>{file.string() + ": larger than the 1 MiB a level map may hold"});
}

} // namespace
} // namespace bq
