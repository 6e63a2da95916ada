/*
 * Runs scene and prefab files through the loader and checks the objects that come out. Each test
 * writes its JSON into a temporary assets folder, then loads it through the engine, or through
 * SceneFile directly where the exception itself matters. The Spring component supplies one field
 * of each kind the tests need, and its awake() records whether references were already resolved.
 * Direct loading throws a SceneFileError naming the file and the place, whereas the engine logs
 * the problem and carries on with an empty scene. The last test ties a file's path to its index in
 * the build list.
 */
#include <gtest/gtest.h>

#include "platform/core/Registry.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/SceneObject.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// A component made for these tests, with a number, a string, a vector, a list and handles both to
// an object and to another component.
class Spring : public Component {
public:
    float JumpPower = 0;
    std::string label;
    Vec2 push;
    Handle<SceneObject> target;
    Handle<Spring> partner;
    std::vector<int> steps;
    bool awokeWithTarget = false;
    // References have to be filled in before this runs, so the flag keeps what was true at that
    // moment; looking at target after the load could not show the order.
    void awake() override { awokeWithTarget = static_cast<bool>(target); }
};

} // namespace

// The names given here are the keys the JSON below uses, and a misspelt one would not reach its
// member.
BQ_COMPONENT(Spring) {
    type.field("JumpPower", &Spring::JumpPower)
        .field("label", &Spring::label)
        .field("push", &Spring::push)
        .field("target", &Spring::target)
        .field("partner", &Spring::partner)
        .field("steps", &Spring::steps);
}

namespace {

// Members are built in the order they are declared, and the engine's configuration is made from
// the assets folder, so assets must stay above t. It also outlives the engine, as destruction runs
// the other way.
struct SceneFileTest : ::testing::Test {
    test::TempDir assets;
    test::TestEngine t{{}, test::ownAssets(assets, /*withBuildList=*/true)};
};

TEST_F(SceneFileTest, LoadsObjectsChildrenFieldsAndReferences) {
    // The pad's target points forward to object 3, which appears later in the file, and its
    // partner names object 2 but must arrive as the Spring on that object. Neither can be resolved
    // while the pad itself is being read.
    test::writeFile(assets.path() / "scenes/a.json", R"({"name": "a", "objects": [
        {"id": 1, "name": "pad", "tag": "ground", "layer": 5, "position": [1, 2, 0], "rotation": 90,
         "components": [{"type": "Spring", "JumpPower": 12.5, "label": "up", "push": [0, 3],
                         "target": {"ref": 3}, "partner": {"ref": 2}, "steps": [1, 2, 3]}],
         "children": [{"id": 2, "name": "inner", "position": [1, 0, 0],
                       "components": [{"type": "Spring", "target": 0}]}]},
        {"id": 3, "name": "goal", "active": false}
    ]})");
    t.engine().loadSceneNow(assets.path() / "scenes/a.json");

    SceneObject* pad = t.engine().find("pad");
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->tag(), "ground");
    EXPECT_EQ(pad->layer(), 5);
    auto* s = pad->getComponent<Spring>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->JumpPower, 12.5f);
    EXPECT_EQ(s->label, "up");
    EXPECT_EQ(s->push, Vec2(0, 3));
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(s->awokeWithTarget) << "references resolve before anything awakes";
    ASSERT_TRUE(s->target);
    EXPECT_EQ(s->target->name(), "goal");
    EXPECT_FALSE(s->target->activeSelf());

    ASSERT_EQ(pad->childCount(), 1);
    SceneObject* inner = pad->child(0);
    EXPECT_EQ(s->partner.get(), inner->getComponent<Spring>());
    EXPECT_FALSE(inner->getComponent<Spring>()->target) << "0 means none";
    // The child's local offset is turned with its parent's 90 degrees.
    EXPECT_NEAR(inner->transform().position().x, 1.0f, 1e-4f);
    // The child's offset (1, 0) turned by 90 degrees is (0, 1); added to the pad's (1, 2) it gives
    // (1, 3). Without the turn it would be (2, 2).
    EXPECT_NEAR(inner->transform().position().y, 3.0f, 1e-4f);
}

TEST_F(SceneFileTest, PrefabsMergeWithTheirOverridesAndCopiesStandAlone) {
    test::writeFile(assets.path() / "prefabs/Pad.json", R"({"name": "Pad", "tag": "jump",
        "components": [{"type": "Spring", "JumpPower": 5, "label": "base"}],
        "children": [{"name": "top", "components": [{"type": "Spring", "label": "top"}]}]})");
    // The override is merged part by part: the Spring matches the prefab's by type and the child
    // "top" by name, while "extra" matches nothing and is added. That gives two children and a
    // single Spring on the root, not two.
    test::writeFile(assets.path() / "scenes/b.json", R"({"objects": [
        {"id": 1, "name": "big pad", "prefab": "prefabs/Pad.json",
         "components": [{"type": "Spring", "JumpPower": 20}],
         "children": [{"name": "top", "components": [{"type": "Spring", "label": "changed"}]},
                      {"name": "extra"}]}]})");
    t.engine().loadSceneNow(assets.path() / "scenes/b.json");

    SceneObject* pad = t.engine().find("big pad");
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->tag(), "jump");
    auto* s = pad->getComponent<Spring>();
    EXPECT_FLOAT_EQ(s->JumpPower, 20.0f);
    EXPECT_EQ(s->label, "base") << "fields the override leaves alone keep the prefab's value";
    ASSERT_EQ(pad->childCount(), 2);
    EXPECT_EQ(pad->child(0)->getComponent<Spring>()->label, "changed");
    EXPECT_EQ(pad->getComponents<Spring>().size(), 1u);

    // The copy is taken from the merged object, so it must carry the overridden JumpPower of 20
    // and both children, not the prefab's 5 and one child.
    SceneObject* copy = t.engine().instantiate(*pad);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, pad);
    EXPECT_FLOAT_EQ(copy->getComponent<Spring>()->JumpPower, 20.0f);
    EXPECT_EQ(copy->childCount(), 2);
}

// A prefab whose parts point at its root keeps that link however the scene places it.
TEST_F(SceneFileTest, APrefabsReferenceToItsRootHoldsWithOrWithoutAnId) {
    // The part refers to id 1, the root's number inside the prefab. The scene gives one copy no id
    // and the other 7, so the link must be resolved within each copy and lead to that copy's own
    // root.
    test::writeFile(assets.path() / "prefabs/Loop.json", R"({"id": 1, "name": "Loop",
        "children": [{"id": 2, "name": "part", "components": [{"type": "Spring", "target": {"ref": 1}}]}]})");
    test::writeFile(assets.path() / "scenes/c.json", R"({"objects": [
        {"name": "plain", "prefab": "prefabs/Loop.json"},
        {"id": 7, "name": "numbered", "prefab": "prefabs/Loop.json"}]})");
    t.engine().loadSceneNow(assets.path() / "scenes/c.json");
    for (const char* name : {"plain", "numbered"}) {
        SCOPED_TRACE(name);
        SceneObject* root = t.engine().find(name);
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->childCount(), 1);
        EXPECT_EQ(root->child(0)->getComponent<Spring>()->target.get(), root);
    }
}

TEST_F(SceneFileTest, BadFilesNameTheFileAndThePlace) {
    // The text is a whole scene file, and expected is a piece of the message its loading must
    // produce.
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each text holds one mistake. Some would slip through a careless conversion: 4294967297 is 2
    // to the 32nd plus 1 and would become 1, or true, if cut to 32 bits. 1e400 does not fit a
    // double, so it fails as JSON before any range is checked, while 1e300 parses and is stopped
    // by the limit of 1e6.
    const Case cases[] = {
        {"{\"objects\": [\n  {\"name\": \"x\",,}\n]}", "line 2, column"},
        {R"({"objects": [{"name": "x", "components": [{"type": "NoSuchThing"}]}]})", "NoSuchThing"},
        {R"({"objects": [{"name": "x", "components": [{"type": "Spring", "JumpPower": "high"}]}]})", "JumpPower"},
        {R"({"objects": [{"name": "x", "components": [{"type": "Spring", "target": {"ref": 9}}]}]})", "9"},
        {R"({"objects": [{"name": "x", "prefab": "prefabs/Missing.json"}]})", "Missing.json"},
        {R"({"objects": [{"name": "x", "layer": 40}]})", "\"x\".layer: expected a layer from 0 to 31"},
        {R"({"objects": [{"name": "x", "size": 1e400}]})", "not valid JSON"},
        // Numbers that would reach Box2D's asserts or overflow where they are used.
        {R"({"objects": [{"name": "x", "position": [1e300, 0]}]})", "position: expected a number from -1e6 to 1e6"},
        {R"({"objects": [{"name": "x", "rotation": 1e7}]})", "rotation: expected a number from -1e6 to 1e6"},
        {R"({"objects": [{"name": "x", "scale": -1e9}]})", "scale: expected a number from -1e6 to 1e6"},
        {R"({"objects": [{"name": "x", "components": [{"type": "Spring", "JumpPower": 1e30}]}]})",
         "JumpPower: expected a number from -1e6 to 1e6, got 1e+30"},
        {R"({"objects": [{"name": "x", "components": [{"type": "BoxCollider2D", "size": [0, 1]}]}]})",
         "size: a box needs a width and a height above 0"},
        {R"({"objects": [{"name": "x", "components": [{"type": "CircleCollider2D", "radius": -1}]}]})",
         "radius: expected a number from 0.001"},
        {R"({"objects": [{"name": "x", "components": [{"type": "Rigidbody2D", "linearDrag": -1}]}]})",
         "linearDrag: expected a number from 0.0 to 1000000.0, got -1"},
        {R"({"objects": [{"name": "x", "components": [{"type": "Rigidbody2D", "mass": 1e-9}]}]})", "mass: expected"},
        {R"({"objects": [{"name": "x", "components": [{"type": "BoxCollider2D", "friction": -2}]}]})",
         "friction: expected"},
        {R"({"objects": [{"name": "x", "components": [{"type": "BoxCollider2D", "isTrigger": 4294967297}]}]})",
         "isTrigger: expected true or false"},
    };
    for (const Case& c : cases) {
        test::writeFile(assets.path() / "scenes/bad.json", c.text);
        try {
            // A new scene for each case keeps objects from a load that broke off halfway out of
            // the next one. The load bypasses the engine, which would log the error instead of
            // letting it through.
            Scene scene("bad", -1, "");
            SceneFile::load(scene, assets.path() / "scenes/bad.json");
            // Reached only when the load did not throw, which means that a bad file was accepted.
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const SceneFileError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

// The two cases differ in severity: a file that is not there gives a warning, one that cannot be
// parsed gives an error. Both counts come from one capture, but each looks at its own level.
TEST_F(SceneFileTest, AMissingOrBrokenSceneLoadsEmptyAndSaysSo) {
    test::LogCapture log;
    t.engine().loadSceneNow(assets.path() / "scenes/nowhere.json");
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_TRUE(t.scene().objects().empty());

    test::writeFile(assets.path() / "scenes/broken.json", "{");
    t.engine().loadSceneNow(assets.path() / "scenes/broken.json");
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    t.frames(2); // the engine keeps running on the empty scene
}

// A file of the build list opened by its path (the command line's --scene) plays as its slot:
// what is saved per level lands under the level's own index.
TEST_F(SceneFileTest, AFileOfTheBuildListOpenedByPathPlaysAsItsSlot) {
    // The second path takes a detour through scenes/.., so it finds slot 4 only if paths are
    // compared by the file they lead to and not by their spelling. A file outside the list gets
    // -1.
    const struct {
        std::filesystem::path file;
        int buildIndex;
    } cases[] = {
        {assets.path() / "scenes/start.json", 0},
        {assets.path() / "scenes/../levels/level03.tmj", 4},
        {assets.path() / "scenes/elsewhere.json", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        // The file is written under its tidy path, because the detour needs a scenes folder to
        // pass through; the lookup below still gets the path as given. The level file can be empty
        // since it is only looked up here, never loaded.
        test::writeFile(c.file.lexically_normal(), c.file.extension() == ".tmj" ? "" : R"({"objects": []})");
        EXPECT_EQ(t.engine().buildIndexOf(c.file), c.buildIndex);
    }
    // Looking up the index is not enough: the scene that is actually loaded by path must carry it
    // too.
    t.engine().loadSceneNow(assets.path() / "scenes/start.json");
    EXPECT_EQ(t.scene().buildIndex(), 0);
}

} // namespace
} // namespace bq
