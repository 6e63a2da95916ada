// A shooter whose picture is not wired up still shoots, and says which field is missing.
#include <gtest/gtest.h>

#include "game/level/Bullet.hpp"
#include "game/level/PoolingObject.hpp"
#include "game/level/ShootingManager.hpp"
#include "platform/core/SceneFile.hpp"
#include "tests/game/lives/LivesRig.hpp"

namespace bq {
namespace {

TEST(ShootingManagerAnimation, WithoutItsSkeletonItIsOneErrorNamingTheFieldAndTheShotsStillLeave) {
    test::LivesRig r({50, 50});
    // The template is inactive in its description, so it does not count as a shot itself.
    const nlohmann::json shots =
        nlohmann::json::array({{{"name", "projectile"}, {"active", false}, {"components", {{{"type", "Bullet"}}}}}});
    SceneObject& shot = *SceneFile::build(r.t.scene(), shots, nullptr, std::make_shared<LoadContext>(), "test").front();
    auto& pool = r.t.make("pool").addComponent<PoolingObject>();
    pool.objectToPool = Handle<SceneObject>(shot);
    pool.amountToPool = 4;
    SceneObject& aim = r.t.make("aim");
    aim.transform().setPosition({-2, 1, 0});
    SceneObject& o = r.t.make("snail");
    auto& s = o.addComponent<ShootingManager>();
    s.projectile = pool.objectToPool;
    s.firePoint = Handle<SceneObject>(r.t.make("firePoint", &o));
    s.staticShootingPosition = Handle<SceneObject>(aim);
    s.shooting = "shoot";
    // A shot every second, the first leaving half a second after it begins: about three are due
    // within the 2.6 s below.
    s.time = 1;
    // Capturing starts before the first frame, so an error logged as the shooter starts is counted
    // too.
    test::LogCapture log;
    r.t.frames(1);
    r.t.seconds(2.6f);
    int errors = 0;
    // The text searched for holds both the object's name and the field's, so other lines in the
    // log do not affect the count.
    for (const auto& [level, line] : log.lines())
        if (line.find("ShootingManager on \"snail\": field \"skeletonAnimation\" is not set") != std::string::npos) {
            EXPECT_EQ(level, LogLevel::Error);
            ++errors;
        }
    EXPECT_EQ(errors, 1) << "said once, not with every shot";
    EXPECT_FALSE(log.contains("Null exception"));
    // An active copy is a shot in the air. Two of them show that the shooter went on after the
    // error and did not stop at its first shot.
    int flying = 0;
    for (auto& h : pool.pooledObjects)
        flying += h.get()->activeSelf() ? 1 : 0;
    EXPECT_GE(flying, 2);
}

} // namespace
} // namespace bq
