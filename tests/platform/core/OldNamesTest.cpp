/*
 * Checks that scenes, prefabs, button bindings and maps written with older type, field or method
 * names load as if they used the current ones, with a warning for the older names. A small
 * component registers both sets of names; the tests write asset files that use the older set, load
 * them through an engine and compare the component's values and the captured warnings. For a map,
 * an inspection made without loading must list the same lines that the load then logs. One case
 * must fail instead: an entry that sets a field under both its names.
 */
#include <gtest/gtest.h>

#include "platform/core/OldNames.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/TiledMap.hpp"
#include "platform/core/TiledMapRules.hpp"
#include "platform/ui/Button.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;

// Has something to observe for each kind of name: power and label are set from files, while jumps
// is not registered as a field, so it shows calls made to jump() by name.
class RenamedPad : public Component {
public:
    float power = 0;
    std::string label;
    int jumps = 0;
    void jump() { ++jumps; }
};

// The current names are registered first, then the older ones. In oldFieldName and oldMethodName
// the older name comes first and the current one second.
BQ_COMPONENT(RenamedPad) {
    type.field("power", &RenamedPad::power)
        .field("label", &RenamedPad::label)
        .method("jump", &RenamedPad::jump)
        .oldName("StaraPloca")
        .oldFieldName("snaga", "power")
        .oldFieldName("natpis", "label")
        .oldMethodName("skoci", "jump");
}

/// Assets of the test's own, and maps judged by no game's rules.
struct OldNamesTest : testing::Test {
    // Must come before the engine, whose configuration is made from this folder.
    test::TempDir assets;
    test::TestEngine t{{}, test::ownAssets(assets)};
    // Starts each test from empty rules. TiledMap::setRules is called on no object, so rules set
    // by a test are not tied to its engine.
    test::MapRulesFor gameRulesBack{{}};

    // Keeps the text of the warnings in the order they were logged. Tests compare the whole list,
    // so an extra or repeated warning fails them as surely as a missing one.
    [[nodiscard]] std::vector<std::string> warnings(const test::LogCapture& log) const {
        std::vector<std::string> out;
        for (const auto& [level, line] : log.lines())
            if (level == LogLevel::Warning) out.push_back(line);
        return out;
    }
};

// A scene written before the rename loads as if it used the new names, merges with a prefab that
// uses them, and says each older name once for the file, however often it is used.
TEST_F(OldNamesTest, ASceneFileLoadsOlderNamesAsTheNewAndSaysEachOnce) {
    test::writeFile(
        assets.path() / "prefabs/Pad.json",
        R"({"name": "pad", "components": [{"type": "RenamedPad", "power": 1, "label": "from the prefab"}]})");
    const fs::path file = assets.path() / "scenes/old.json";
    // The older type and field names are each used three times. The third use lies on top of a
    // prefab that is written with the current names.
    test::writeFile(file, R"({"objects": [
        {"id": 1, "name": "a", "components": [{"type": "StaraPloca", "snaga": 4}]},
        {"id": 2, "name": "b", "components": [{"type": "StaraPloca", "snaga": 5}]},
        {"id": 3, "prefab": "prefabs/Pad.json", "components": [{"type": "StaraPloca", "snaga": 7}]}
    ]})");
    test::LogCapture log;
    t.engine().loadSceneNow(file);
    // Stops the test here on a failed load, since the lines below use what find returns without a
    // null check.
    ASSERT_FALSE(t.engine().lastLoadFailed());
    EXPECT_FLOAT_EQ(t.scene().find("a")->getComponent<RenamedPad>()->power, 4);
    SceneObject* pad = t.scene().find("pad");
    // The older name has to be translated before the merge. Matched as written, "StaraPloca" and
    // "RenamedPad" would be two types and the object would end with two components.
    ASSERT_EQ(pad->components().size(), 1u) << "the older type name merged with the prefab's own";
    // The scene's 7 wins over the prefab's 1, while the label, which the scene does not set, stays
    // the prefab's.
    EXPECT_FLOAT_EQ(pad->getComponent<RenamedPad>()->power, 7);
    EXPECT_EQ(pad->getComponent<RenamedPad>()->label, "from the prefab");
    // Six uses give two warnings, each placed at the first use, in objects[0].
    EXPECT_EQ(warnings(log), (std::vector<std::string>{
                                 file.string() + ": objects[0].components[0] (RenamedPad): type \"StaraPloca\" is "
                                                 "now \"RenamedPad\"",
                                 file.string() + ": objects[0].components[0] (RenamedPad): field \"snaga\" is now "
                                                 "\"power\""}));

    // Played again (a retry), the file has nothing new to say.
    t.engine().loadSceneNow(file);
    // The log still holds the first load's two lines, so a count of 2 means the second load added
    // none.
    EXPECT_EQ(warnings(log).size(), 2u);
}

TEST_F(OldNamesTest, APrefabsOlderNamesAreSaidAgainstThePrefab) {
    const fs::path prefab = assets.path() / "prefabs/OldPad.json";
    // Only the field name is older here; the type is current, so one warning is due.
    test::writeFile(prefab, R"({"name": "pad", "components": [{"type": "RenamedPad", "snaga": 2}]})");
    test::writeFile(assets.path() / "scenes/s.json", R"({"objects": [{"prefab": "prefabs/OldPad.json"}]})");
    test::LogCapture log;
    t.engine().loadSceneNow(assets.path() / "scenes/s.json");
    EXPECT_FLOAT_EQ(t.scene().find("pad")->getComponent<RenamedPad>()->power, 2);
    // The place starts at ".components[0]" with no object index, because it is a place in the
    // prefab file and not in the scene that uses it.
    EXPECT_EQ(warnings(log), std::vector<std::string>{prefab.string() +
                                                      ".components[0] (RenamedPad): field \"snaga\" is now \"power\""});
}

TEST_F(OldNamesTest, AnEntrySettingAFieldByBothNamesIsAnError) {
    // The two values differ, and neither name takes precedence: the whole load fails instead of
    // one value being picked.
    test::writeFile(assets.path() / "scenes/both.json",
                    R"({"objects": [{"name": "a", "components": [{"type": "RenamedPad", "snaga": 1, "power": 2}]}]})");
    test::LogCapture log;
    t.engine().loadSceneNow(assets.path() / "scenes/both.json");
    EXPECT_TRUE(t.engine().lastLoadFailed());
    EXPECT_TRUE(log.contains("objects[0].components[0] (RenamedPad): field \"snaga\" is the older name of \"power\""));
}

// A click binding that names the type and method by older names still calls the method.
TEST_F(OldNamesTest, AButtonBindingByOlderNamesStillCalls) {
    const fs::path file = assets.path() / "scenes/menu.json";
    test::writeFile(file, R"({"objects": [
        {"id": 1, "name": "pad", "components": [{"type": "RenamedPad"}]},
        {"id": 2, "name": "button", "components": [{"type": "Button",
            "onClick": [{"target": {"ref": 1}, "component": "StaraPloca", "method": "skoci"}]}]}
    ]})");
    test::LogCapture log;
    t.engine().loadSceneNow(file);
    ASSERT_FALSE(t.engine().lastLoadFailed());
    t.scene().find("button")->getComponent<Button>()->press();
    EXPECT_EQ(t.scene().find("pad")->getComponent<RenamedPad>()->jumps, 1);
    // The index counts from 0, so objects[1] is the button, whose id is 2.
    const std::string at = file.string() + ": objects[1] \"button\".components[0] (Button).onClick: ";
    EXPECT_EQ(warnings(log), (std::vector<std::string>{at + "type \"StaraPloca\" is now \"RenamedPad\"",
                                                       at + "method \"skoci\" is now \"jump\""}));
}

// A map written before the rename loads and is checked as the new one: the check lists each older
// name once and still passes.
TEST_F(OldNamesTest, AMapLoadsOlderFieldNamesAndTheCheckListsThem) {
    test::writeFile(assets.path() / "prefabs/Pad.json", R"({"name": "pad", "components": [{"type": "RenamedPad"}]})");
    test::writeFile(assets.path() / "prefabs/Settings.json",
                    R"({"name": "settings", "components": [{"type": "RenamedPad", "label": "level"}]})");
    // The project already knows the new name only.
    test::writeFile(assets.path() / "levels/test.tiled-project", R"({"propertyTypes": [
        {"type": "class", "name": "Pad", "members": [{"name": "power", "type": "float", "value": 0}]},
        {"type": "class", "name": "Settings", "members": [{"name": "label", "type": "string", "value": ""}]}]})");
    // The project file describes the classes, and Settings is the class and prefab that the map's
    // own properties are applied to. These rules have to be set before the map is inspected or
    // loaded.
    TiledMapRules rules;
    rules.project = "levels/test.tiled-project";
    rules.mapPrefab = "prefabs/Settings.json";
    rules.mapClass = "Settings";
    TiledMap::setRules(rules);
    const fs::path map = assets.path() / "levels/old.tmj";
    // A point object of class Pad whose only property uses the older field name. The id matters,
    // since the warnings quote it.
    const auto pad = [](int id, double snaga) {
        return nlohmann::json{
            {"id", id},
            {"name", "p"},
            {"type", "Pad"},
            {"x", 0},
            {"y", 0},
            {"width", 0},
            {"height", 0},
            {"point", true},
            {"properties", nlohmann::json::array({{{"name", "snaga"}, {"type", "float"}, {"value", snaga}}})}};
    };
    // Three older uses: "snaga" on objects 12 and 13, and "natpis" on the map itself.
    test::writeFile(
        map,
        nlohmann::json{
            {"type", "map"},
            {"height", 10},
            {"tileheight", 32},
            {"properties", nlohmann::json::array({{{"name", "natpis"}, {"type", "string"}, {"value", "sky"}}})},
            {"layers", nlohmann::json::array(
                           {{{"type", "objectgroup"}, {"objects", nlohmann::json::array({pad(12, 3), pad(13, 4)})}}})}}
            .dump());

    // Older names are kept in a list of their own, apart from the problems, so a map that uses
    // them still passes.
    const TiledMap::Findings found = TiledMap::inspect(map);
    EXPECT_EQ(found.problems, std::vector<std::string>{});
    // Object 13 uses "snaga" as well but is not listed, since object 12 has already reported it.
    // The map's own property comes after those of the objects.
    EXPECT_EQ(found.oldNames,
              (std::vector<std::string>{map.string() + ": object 12 \"p\" (Pad): field \"snaga\" is now \"power\"",
                                        map.string() + ": map: field \"natpis\" is now \"label\""}));
    EXPECT_EQ(TiledMap::check(map), std::vector<std::string>{});

    test::LogCapture log;
    t.engine().loadSceneNow(map);
    ASSERT_FALSE(t.engine().lastLoadFailed());
    // The map's value replaces "level", which the prefab set.
    EXPECT_EQ(t.scene().find("Settings")->getComponent<RenamedPad>()->label, "sky");
    std::vector<float> powers;
    // Both pads are called "p", and find returns a single object, so the scene is walked instead.
    for (const auto& o : t.scene().objects())
        if (o->name() == "p") powers.push_back(o->getComponent<RenamedPad>()->power);
    EXPECT_EQ(powers, (std::vector<float>{3, 4}));
    // The inspection above has already listed these names, yet the load must still warn of them,
    // with the same lines in the same order.
    EXPECT_EQ(warnings(log), found.oldNames);
    // A later check lists them again: each check is its own report.
    EXPECT_EQ(TiledMap::inspect(map).oldNames, found.oldNames);
}

} // namespace
} // namespace bq
