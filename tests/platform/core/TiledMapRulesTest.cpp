/*
 * Tests the rules a game can give TiledMap: the template scene, the prefab put into each map, the
 * class that marks the start and the classes a map must hold. The fixture writes a small asset
 * folder, sets the rules, and offers writeMap to put a map file in place; the tests then run
 * TiledMap::check on that file or load it through the engine. The rules go in through a static
 * call, so they must be set before the check or the load.
 */
#include <gtest/gtest.h>

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/TiledMap.hpp"
#include "platform/core/TiledMapRules.hpp"
#include "platform/core/Transform.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Has one field named like the map's own property, so a test can see whether the property's value
// reached a component.
class RuleProbe : public Component {
public:
    float height = 0;
};
BQ_COMPONENT(RuleProbe) { type.field("height", &RuleProbe::height); }

json point(int id, const char* cls, double x, double y) {
    return {{"id", id}, {"name", ""}, {"type", cls}, {"x", x}, {"y", y}, {"point", true}};
}

/// A game of the test's own: a hero that starts at the Spawn, a World object in every map, an Exit
/// each map must hold.
struct TiledMapRulesTest : testing::Test {
    // Declared before the engine, which is built from this folder: members are destroyed in
    // reverse order, so the folder outlives the engine.
    test::TempDir assets;
    test::TestEngine t{{}, test::ownAssets(assets)};
    test::MapRulesFor gameRulesBack{{}};
    fs::path map = assets.path() / "levels/a.tmj";

    TiledMapRulesTest() {
        test::writeFile(assets.path() / "scenes/base.json",
                        R"({"objects": [{"name": "hero", "tag": "hero", "components": [{"type": "RuleProbe"}]}]})");
        test::writeFile(assets.path() / "prefabs/World.json", R"({"components": [{"type": "RuleProbe"}]})");
        for (const char* cls : {"Spawn", "Exit"})
            test::writeFile(assets.path() / "prefabs" / (std::string(cls) + ".json"), "{}");
        TiledMapRules r;
        r.templateScene = "scenes/base.json";
        r.mapPrefab = "prefabs/World.json";
        r.mapClass = "World";
        r.start = TiledMapRules::Start{"Spawn", "hero"};
        r.essentials = {{"Exit", "", "the way out"}};
        TiledMap::setRules(r);
    }

    // The top-level "height" of 10 counts tile rows and makes the map 10 * 32 = 320 pixels tall;
    // the property of the same name is a separate float, 6, meant for the components.
    void writeMap(const json& objects) {
        test::writeFile(map, json{{"type", "map"},
                                  {"height", 10},
                                  {"tileheight", 32},
                                  {"properties", json::array({{{"name", "height"}, {"type", "float"}, {"value", 6}}})},
                                  {"layers", json::array({{{"type", "objectgroup"}, {"objects", objects}}})}}
                                 .dump());
    }
};

TEST_F(TiledMapRulesTest, AMapLoadsOnTheGamesTemplateWithItsObjectAndStart) {
    // Pixels run down from the top, units up from the bottom: the Spawn is at x = 64 / 32 = 2 and
    // y = (320 - 256) / 32 = 2, where the hero must stand.
    writeMap({point(1, "Spawn", 64, 256), point(2, "Exit", 300, 256)});
    EXPECT_EQ(TiledMap::check(map), std::vector<std::string>{});
    t.engine().loadSceneNow(map);
    SceneObject* hero = t.scene().findWithTag("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_NEAR(hero->transform().position().x, 2, 1e-5);
    EXPECT_NEAR(hero->transform().position().y, 2, 1e-5);
    // The map's properties set the fields of the template and of the map's own object.
    EXPECT_FLOAT_EQ(hero->getComponent<RuleProbe>()->height, 6);
    ASSERT_NE(t.scene().find("World"), nullptr);
    EXPECT_FLOAT_EQ(t.scene().find("World")->getComponent<RuleProbe>()->height, 6);
}

TEST_F(TiledMapRulesTest, WhatTheRulesAskForIsChecked) {
    writeMap({point(1, "Spawn", 64, 256), point(2, "Spawn", 96, 256), point(3, "World", 0, 0)});
    // Problems with objects come in object order, those of the map last. World.json exists as a
    // prefab, yet a placed World counts as an unknown class while the rules name it as the map's
    // own.
    EXPECT_EQ(TiledMap::check(map),
              (std::vector<std::string>{map.string() + ": object 2 \"\" (Spawn): a second Spawn; a level has one",
                                        map.string() + ": object 3 \"\" (World): unknown class \"World\"",
                                        map.string() + ": map: no Exit object (the way out)"}));
}

// With no game's rules, a map is its objects alone: no template, nothing it must hold.
TEST_F(TiledMapRulesTest, WithoutRulesAMapIsItsObjectsAlone) {
    TiledMap::setRules({});
    // Written out here because writeMap would add the "height" property.
    test::writeFile(map, json{{"type", "map"},
                              {"height", 10},
                              {"tileheight", 32},
                              {"layers", json::array({{{"type", "objectgroup"},
                                                       {"objects", json::array({point(1, "Spawn", 64, 256)})}}})}}
                             .dump());
    EXPECT_EQ(TiledMap::check(map), std::vector<std::string>{});
    EXPECT_EQ(TiledMap::defaultTemplate(), fs::path());
    t.engine().loadSceneNow(map);
    ASSERT_EQ(t.scene().objects().size(), 1u);
    // The object's name in the map is empty, so the scene object goes by its class.
    EXPECT_EQ(t.scene().objects().front()->name(), "Spawn");
}

} // namespace
} // namespace bq
