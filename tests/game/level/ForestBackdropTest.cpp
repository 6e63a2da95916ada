// The forest island's light follows each map's `backdrop` property.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "game/level/ForestBackdrop.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/TiledMap.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = BONQUIL_SOURCE_ASSETS;

// Level 1 with its backdrop set to `value` (a string, or any JSON a designer might type).
fs::path levelWithBackdrop(const test::TempDir& dir, const json& value) {
    // Works on a parsed copy, so the checked-in map is untouched. Only an existing backdrop entry
    // is changed; none is added.
    json map = SceneFile::readJson(kAssets / "levels/level01.tmj");
    for (json& p : map["properties"])
        if (p["name"] == "backdrop") p["value"] = value;
    // The name is the same for each call, so a second call with the same directory overwrites the
    // first map. Callers check or load one map before writing the next.
    const fs::path file = dir.path() / "level01.tmj";
    test::writeFile(file, map.dump());
    return file;
}

// Looks only at the direct children of "Level" and returns the first match. Null means that the
// level or the part is missing, which the test below uses to check that haze and rain are absent.
SceneObject* levelPart(Scene& scene, const std::string& name) {
    SceneObject* level = scene.find("Level");
    if (!level) return nullptr;
    for (SceneObject* c : level->children())
        if (c->name() == name) return c;
    return nullptr;
}

// A missing sky gives a default colour. Two lights without a sky would then compare equal and fail
// the check that each sky differs.
Color skyTop(Scene& scene) {
    SceneObject* sky = levelPart(scene, "Sky");
    return sky ? sky->getComponent<SpriteRenderer>()->sprite.fill : Color{};
}

TEST(ForestBackdrop, TheMapsPropertyChoosesTheLight) {
    test::TempDir dir;
    test::TestEngine t;
    std::vector<Color> skies;
    for (const std::string_view name : ForestBackdrop::names()) {
        const fs::path map = levelWithBackdrop(dir, std::string(name));
        // The map must pass the checker before it is loaded, so a bad copy stops the test here and
        // not as a puzzling scene.
        ASSERT_EQ(TiledMap::check(map), std::vector<std::string>{}) << name;
        t.engine().loadSceneNow(map);
        Scene& scene = t.scene();
        ASSERT_NE(scene.find("Level"), nullptr) << name;
        EXPECT_EQ(scene.find("Level")->getComponent<ForestBackdrop>()->backdrop, name);
        skies.push_back(skyTop(scene));
        // Only weather brings its haze, and only rain its drops; a grey rain hides the sun.
        EXPECT_EQ(levelPart(scene, "Mist") != nullptr, name == "rain" || name == "mist") << name;
        EXPECT_EQ(levelPart(scene, "Rain") != nullptr, name == "rain") << name;
        // The sun is switched off in rain, not left out as mist and drops are, so the part is
        // expected under every light and used without a null check.
        EXPECT_EQ(levelPart(scene, "Sun")->activeSelf(), name != "rain") << name;
    }
    // Every light has a sky of its own.
    for (std::size_t i = 0; i < skies.size(); ++i)
        for (std::size_t j = i + 1; j < skies.size(); ++j)
            EXPECT_NE(skies[i], skies[j]) << ForestBackdrop::names()[i] << " and " << ForestBackdrop::names()[j];
}

TEST(ForestBackdrop, ABadValueIsAnErrorNamingTheMapAndTheProperty) {
    test::TempDir dir;
    test::TestEngine t;
    // "foggy" is an unknown word, while "Evening" differs from a valid name only by its capital:
    // names must match exactly, case included.
    struct Case {
        json value;
        std::string problem;
    } cases[] = {
        {"foggy", ": map property \"backdrop\": \"foggy\" is not one of morning, noon, evening, rain, mist"},
        {"Evening", ": map property \"backdrop\": \"Evening\" is not one of morning, noon, evening, rain, mist"},
        {"", ": map property \"backdrop\": \"\" is not one of morning, noon, evening, rain, mist"},
    };
    for (const Case& c : cases) {
        const fs::path map = levelWithBackdrop(dir, c.value);
        // Comparing the whole list demands exactly one problem, which begins with the full path of
        // the map so that a designer knows which file to open.
        EXPECT_EQ(TiledMap::check(map), std::vector<std::string>{map.string() + c.problem}) << c.value;
    }
}

// A designer picks from the project's list in Tiled; the game must know every name on it.
TEST(ForestBackdrop, TheProjectsChoicesAreTheGamesAndEveryForestMapMakesOne) {
    const json project = SceneFile::readJson(kAssets / "levels/bonquil.tiled-project");
    // Stays empty if the project has no "Backdrop" type, and the comparison with the game's names
    // then fails.
    std::vector<std::string> listed;
    for (const json& t : project["propertyTypes"])
        if (t["name"] == "Backdrop") listed = t["values"].get<std::vector<std::string>>();
    // Vectors compare element by element, so the project must list the names in the game's order
    // as well. Adding a light means changing both places.
    EXPECT_EQ(listed, std::vector<std::string>(ForestBackdrop::names().begin(), ForestBackdrop::names().end()));
    std::set<std::string> used;
    for (int n = 1; n <= 28; ++n) {
        char name[32];
        // Pads the number to two digits, so 1 becomes levels/level01.tmj and 28 becomes
        // levels/level28.tmj.
        std::snprintf(name, sizeof name, "levels/level%02d.tmj", n);
        const json map = SceneFile::readJson(kAssets / name);
        // A map without the property leaves this empty, which is not on the list, so the check
        // below reports that map by name.
        std::string backdrop;
        for (const json& p : map["properties"])
            if (p["name"] == "backdrop") backdrop = p.value("value", "");
        EXPECT_NE(std::find(listed.begin(), listed.end(), backdrop), listed.end()) << name << ": " << backdrop;
        used.insert(backdrop);
    }
    // The set keeps each light once however many maps share it. As every entry was checked against
    // the list, equal sizes mean that no listed light goes unused: five names need five different
    // values among the 28 maps.
    EXPECT_EQ(used.size(), listed.size()) << "every light is seen somewhere on the forest island";
}

} // namespace
} // namespace bq
