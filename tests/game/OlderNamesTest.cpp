// Files written before the components, fields and methods had English names still load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/camera/CameraDrag.hpp"
#include "game/camera/FollowAtOffset.hpp"
#include "game/camera/FollowCamera.hpp"
#include "game/level/Bird.hpp"
#include "game/level/JumpingEnemy.hpp"
#include "game/level/PatrolWalker.hpp"
#include "game/level/Platform.hpp"
#include "game/level/PointPickup.hpp"
#include "game/level/RotationEnemy.hpp"
#include "game/level/Updraft.hpp"
#include "game/lives/CheckPoint.hpp"
#include "game/ui/LevelButton.hpp"
#include "game/ui/MenuSwitch.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/SceneObject.hpp"
#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// Each older type name finds the type of the new one.
TEST(OlderNames, EveryOlderTypeNameFindsTheRenamedType) {
    // Older name first, current name second. Some older names differ by case or a few letters
    // ("Movingplatform" and "MovingPlatform", "JumpE" and "JumpEnem") yet lead to different types,
    // so the lookup must match the name exactly.
    const std::pair<const char*, const char*> renamed[] = {
        {"Krug", "Ball"},
        {"Krug2", "PullBall"},
        {"CamF", "FollowCamera"},
        {"CamMove", "MarginCamera"},
        {"Follow", "FollowAtOffset"},
        {"CameraMovementClick", "CameraDrag"},
        {"GameManager1", "HeartsManager"},
        {"coinFlay", "Bird"},
        {"Poen", "PointPickup"},
        {"PoenManager", "GatePoints"},
        {"JumpE", "Hopper"},
        {"JumpEnem", "JumpingEnemy"},
        {"Movingplatform", "CarryOnContact"},
        {"MP", "CarryOnContactLayer"},
        {"MovingPlatform", "RotationLock"},
        {"Bitingenemy", "BitingPlant"},
        {"Biting", "BitingPlantLayout"},
        {"RotacijaEnemyBullet", "ProjectileLayout"},
        {"bullet", "Bullet"},
        {"jumpoff", "Trampoline"},
        {"Hover", "Updraft"},
        {"MoveAI", "PatrolWalker"},
        {"Beat", "BurstOnContact"},
        {"Drift", "BackdropDrift"},
        {"Info", "InfoPlank"},
        {"DeActive", "HideSelf"},
        {"Level", "LevelLabel"},
        {"LevelManager", "LevelStub"},
        {"LevelManagerUI", "LevelPlaylist"},
        {"LevelsManager", "LevelUnlocker"},
        {"levelSelection", "LevelButton"},
        {"menu", "MenuSwitch"},
        {"MainMenuBuittons", "MainMenuButtons"},
    };
    const Registry& r = Registry::instance();
    for (const auto& [older, current] : renamed) {
        SCOPED_TRACE(older);
        // Without this, a row whose two names are both unknown would compare null with null and
        // pass.
        ASSERT_NE(r.find(current), nullptr);
        // Both names must give the very same registered type, not a second one that is like it.
        EXPECT_EQ(r.find(older), r.find(current));
        EXPECT_EQ(r.currentName(older), current);
    }
    struct Method {
        const char *type, *older, *current;
    };
    // The types are given by their current names here, so a failing row points to the method's
    // name and not to the type's.
    const Method methods[] = {
        {"HeartsManager", "respawPlayer", "respawnBall"},
        {"FollowCamera", "TurnOnPrekidac", "ResumeFollowing"},
        {"Enemy", "SetUsao", "AllowHit"},
        {"MenuSwitch", "upaliMenu", "ShowMenu"},
        {"MenuSwitch", "promjeniLevel", "LoadSceneNow"},
        {"HideSelf", "DeActiveMe", "Hide"},
    };
    for (const Method& m : methods) {
        SCOPED_TRACE(m.older);
        const ComponentType* type = r.find(m.type);
        ASSERT_NE(type, nullptr);
        // As with the types, the current method is checked first so that two nulls cannot pass as
        // equal.
        ASSERT_NE(type->method(m.current), nullptr);
        EXPECT_EQ(type->method(m.older), type->method(m.current));
        EXPECT_EQ(type->currentMethodName(m.older), m.current);
    }
}

// An older scene: its components and fields by their older names; every value reaches the member
// that took the field's place.
TEST(OlderNames, AnOlderSceneSetsTheRenamedFields) {
    test::TestEngine t;
    // Objects 1 and 2 have no components: they are there for the "ref" fields to point at.
    // "RotationEnemy", "CheckPoint" and "Platform" are current type names, so those entries test
    // renamed fields alone. The word "MovingPlatform" is a field of Platform here and an older
    // type name in the table above, so a field's older name has to be understood within its type.
    const auto objects = nlohmann::json::parse(R"([
        {"id": 1, "name": "left"}, {"id": 2, "name": "right"},
        {"name": "updraft", "components": [{"type": "Hover", "jacina": 900}]},
        {"name": "patrol", "components": [{"type": "MoveAI", "lijevo": {"ref": 1}, "desno": {"ref": 2},
                                           "minUdaljenost": 0.25}]},
        {"name": "jumper", "components": [{"type": "JumpEnem", "vrijeme": 3.5}]},
        {"name": "spinner", "components": [{"type": "RotationEnemy", "promjena": true}]},
        {"name": "point", "components": [{"type": "Poen", "poen": 7}]},
        {"name": "bird", "components": [{"type": "coinFlay", "poen": 4}]},
        {"name": "button", "components": [{"type": "levelSelection", "levelIndex": 9}]},
        {"name": "checkpoint", "components": [{"type": "CheckPoint", "b": {"ref": 1}, "r": {"ref": 2}}]},
        {"name": "ride", "components": [{"type": "Platform", "plat": {"ref": 1}, "MovingPlatform": true}]},
        {"name": "switch", "components": [{"type": "menu", "_menu": {"ref": 2}}]},
        {"name": "drag", "components": [{"type": "CameraMovementClick", "prekidac": false}]},
        {"name": "camera", "components": [{"type": "CamF", "ku": true}]},
        {"name": "follower", "components": [{"type": "Follow", "something": {"ref": 1}}]}
    ])");
    // No object names a parent, so each one comes back as a root and get can find it there by
    // name.
    const auto roots = SceneFile::build(t.scene(), objects, nullptr, std::make_shared<LoadContext>(), "older.json");
    const auto get = [&](const char* name) -> SceneObject& {
        for (SceneObject* o : roots)
            if (o->name() == name) return *o;
        // The lambda returns a reference and so has no null to give; the throw ends the test with
        // the missing name in the message.
        throw std::runtime_error(std::string("no ") + name);
    };
    SceneObject &left = get("left"), &right = get("right");
    EXPECT_EQ(get("updraft").getComponent<Updraft>()->strength, 900);
    const PatrolWalker& patrol = *get("patrol").getComponent<PatrolWalker>();
    // "lijevo" was ref 1 and "desno" ref 2: two different targets show a swapped pair, which one
    // shared target would hide.
    EXPECT_EQ(patrol.leftMarker.get(), &left);
    EXPECT_EQ(patrol.rightMarker.get(), &right);
    EXPECT_FLOAT_EQ(patrol.turnDistance, 0.25f);
    EXPECT_FLOAT_EQ(get("jumper").getComponent<JumpingEnemy>()->interval, 3.5f);
    EXPECT_TRUE(get("spinner").getComponent<RotationEnemy>()->reversed);
    // "poen" becomes points in two types; the values 7 here and 4 for the bird keep the two apart.
    EXPECT_EQ(get("point").getComponent<PointPickup>()->points, 7);
    EXPECT_EQ(get("bird").getComponent<Bird>()->points, 4);
    EXPECT_EQ(get("button").getComponent<LevelButton>()->buildIndex, 9);
    const CheckPoint& checkpoint = *get("checkpoint").getComponent<CheckPoint>();
    EXPECT_EQ(checkpoint.unpassedLook.get(), &left);
    EXPECT_EQ(checkpoint.passedLook.get(), &right);
    const Platform& ride = *get("ride").getComponent<Platform>();
    EXPECT_EQ(ride.rideParent.get(), &left);
    EXPECT_TRUE(ride.parentsBall);
    EXPECT_EQ(get("switch").getComponent<MenuSwitch>()->menuObject.get(), &right);
    EXPECT_FALSE(get("drag").getComponent<CameraDrag>()->unusedSwitch);
    EXPECT_TRUE(get("camera").getComponent<FollowCamera>()->boundByRightWall);
    EXPECT_EQ(get("follower").getComponent<FollowAtOffset>()->target.get(), &left);
}

// An older copy of level 28 (an updraft's "jacina", a patrol's "lijevo" and "desno") still loads
// and its solution wins at the gate; the map check says each new name and still passes it.
TEST(OlderNames, AnOlderLevelMapStillLoadsAndItsSolutionWins) {
    const std::string map = std::string(BONQUIL_TEST_DATA) + "/levels/older_names_level28.tmj";
    // The map is an older copy kept with the test data, while the solution comes from the game's
    // own assets. It wins here if the older map still plays closely enough to the level the
    // solution is for.
    const std::string solution = std::string(BONQUIL_SOURCE_ASSETS) + "/levels/solutions/solve_level28.json";
    test::TempDir dir;
    const test::GameRun run = test::runHeadless(dir, {"--offline", "--scene", map, "--input", solution});
    ASSERT_EQ(run.status, 0) << run.output;
    // Older names are translated while loading and do not count as errors, so the number stays at
    // 0.
    EXPECT_EQ(run.report["log"]["errors"], 0) << run.output;
    // A value lost in loading, such as the updraft's strength, could change the ball's path, which
    // the error count alone might not show.
    EXPECT_TRUE(run.report["gate"]["won"]) << run.report["gate"];
    EXPECT_EQ(run.report["hearts"], 5);

    // The check is a run of its own, and its output is searched for the notes on older names. The
    // ": ok" after the map's path shows that such notes do not make the map fail.
    const test::GameRun check = test::runGame({"--check-level", map});
    EXPECT_NE(check.out.find("field \"jacina\" is now \"strength\""), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("field \"lijevo\" is now \"leftMarker\""), std::string::npos) << check.out;
    EXPECT_NE(check.out.find(map + ": ok"), std::string::npos) << check.out;
}

} // namespace
} // namespace bq
