/*
 * Runs a projectile pool, a shooter, two hoppers and a patrol walker in small hand-built scenes
 * and checks their behaviour against simulated time. The pool and shooter tests share makePool and
 * wire fields before running the frames that act on them. A pooled copy's active flag is what
 * links pool and shooter: active means in flight, inactive means free to be handed out again. The
 * expected moments follow from the speeds, distances and delays set in each test, so changing one
 * of those numbers moves the sample times too.
 */
#include <gtest/gtest.h>

#include "game/level/Bullet.hpp"
#include "game/level/Hopper.hpp"
#include "game/level/PatrolWalker.hpp"
#include "game/level/PoolingObject.hpp"
#include "game/level/ShootingManager.hpp"
#include "platform/core/JsonFields.hpp"
#include "platform/core/SceneFile.hpp"
#include "tests/game/lives/LivesRig.hpp"

namespace bq {
namespace {

/// A projectile template and the pool of `n` copies of it.
PoolingObject& makePool(test::TestEngine& t, int n) {
    // Built from a description, as the pool copies what an object was loaded from.
    const nlohmann::json shots =
        nlohmann::json::array({{{"name", "projectile"}, {"active", false}, {"components", {{{"type", "Bullet"}}}}}});
    // The description holds one object, so front() is the template itself.
    SceneObject& shot = *SceneFile::build(t.scene(), shots, nullptr, std::make_shared<LoadContext>(), "test").front();
    auto& pool = t.make("pool").addComponent<PoolingObject>();
    pool.objectToPool = Handle<SceneObject>(shot);
    // Only the size is set here. The caller runs a frame before looking at the copies.
    pool.amountToPool = n;
    return pool;
}

TEST(PoolingObject, TenCopiesServeTenShotsAndNoEleventh) {
    test::TestEngine t;
    PoolingObject& pool = makePool(t, 10);
    t.frames(1);
    ASSERT_EQ(pool.pooledObjects.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SceneObject* o = pool.GetPooledObject();
        ASSERT_NE(o, nullptr);
        // Activating the copy marks it as taken. Without this the pool would still see it as free
        // and could hand it out again.
        o->setActive(true);
    }
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
    // Copy 3 is now the only inactive one, so it has to be the one handed out next.
    pool.pooledObjects[3].get()->setActive(false);
    EXPECT_EQ(pool.GetPooledObject(), pool.pooledObjects[3].get());
}

TEST(ShootingManager, AStaticShooterFiresAtOnceThenEveryTimeAndItsShotLands0Point1BelowTheAim) {
    test::LivesRig r({50, 50});
    PoolingObject& pool = makePool(r.t, 10);
    SceneObject& aim = r.t.make("aim");
    aim.transform().setPosition({-2, 1, 0});
    SceneObject& o = r.t.make("shooter");
    SceneObject& fire = r.t.make("firePoint", &o);
    auto& s = o.addComponent<ShootingManager>();
    s.projectile = pool.objectToPool;
    s.firePoint = Handle<SceneObject>(fire);
    s.staticShootingPosition = Handle<SceneObject>(aim);
    s.speed = 4;
    s.time = 2;
    r.t.frames(1);
    // One frame and 0.45 s make about 0.47 s, just short of the 0.5 s at which the shot leaves.
    // The next 0.1 s carries the test past it.
    r.t.seconds(0.45f);
    SceneObject* shot = pool.pooledObjects[0].get();
    EXPECT_FALSE(shot->activeSelf()) << "the shot leaves 0.5 s after it began";
    r.t.seconds(0.1f);
    ASSERT_TRUE(shot->activeSelf());
    // The path from (0, 0) to (-2, 0.9) is 2.19 long and takes 0.55 s at speed 4. Leaving at 0.5
    // s, the shot lands at about 1.05 s: it is still flying here at 0.87 s and has landed by the
    // next check at 1.27 s.
    r.t.seconds(0.3f);
    EXPECT_GT(shot->transform().position().x, -2) << "2.19 away at speed 4: still flying";
    r.t.seconds(0.4f);
    EXPECT_NEAR(shot->transform().position().x, -2, 1e-3);
    EXPECT_NEAR(shot->transform().position().y, 0.9f, 1e-3);
    r.t.frames(2);
    EXPECT_FALSE(shot->activeSelf()) << "back in the pool the frame after it arrived";
    // The second copy was never needed, so only one shot has been fired so far.
    EXPECT_FALSE(pool.pooledObjects[1].get()->activeSelf());
    // Brings the time to about 2.7 s. The second shot left just after 2.5 s and is still in the
    // air, and it uses copy 0 again because that one had been returned.
    r.t.seconds(1.4f);
    EXPECT_TRUE(pool.pooledObjects[0].get()->activeSelf()) << "the next shot, 2 s and a frame after the first";
}

TEST(ShootingManager, WithoutItsAimPointItIsAnErrorNamingTheFieldAndItNeverShoots) {
    test::LivesRig r({50, 50});
    test::LogCapture log;
    PoolingObject& pool = makePool(r.t, 10);
    SceneObject& o = r.t.make("shooter");
    auto& s = o.addComponent<ShootingManager>();
    s.projectile = pool.objectToPool;
    // The shooter serves as its own fire point, which leaves the aim as the one reference these
    // tests wire that is missing here.
    s.firePoint = Handle<SceneObject>(o);
    // Three seconds is well past the half second after which a working shooter's first shot
    // leaves.
    r.t.seconds(3);
    EXPECT_TRUE(log.contains("ShootingManager on \"shooter\": field \"staticShootingPosition\""));
    for (auto& h : pool.pooledObjects)
        EXPECT_FALSE(h.get()->activeSelf());
}

TEST(Hopper, TwoHoppersOutOfStepJumpOneSecondApart) {
    test::TestEngine t({"PhysicsSystem"});
    auto make = [&](float x, float deSync) -> Hopper& {
        SceneObject& o = t.make("hopper");
        o.transform().setPosition({x, 0, 0});
        o.addComponent<Rigidbody2D>().setGravityScale(0);
        auto& c = o.addComponent<CircleCollider2D>();
        c.setRadius(0.45f);
        c.setIsTrigger(true);
        auto& j = o.addComponent<Hopper>();
        j.time = 2;
        j.deSync = deSync;
        j.jump = 250;
        return j;
    };
    Hopper& a = make(0, 0);
    Hopper& b = make(5, 1);
    // -1 means not yet seen in the air, so that only the first jump of each hopper is recorded.
    float firstA = -1, firstB = -1;
    // 200 frames are about 3.3 s, longer than the 2 s period, so both hoppers get to jump.
    for (int i = 0; i < 200; ++i) {
        t.frames(1);
        if (firstA < 0 && a.inAir()) firstA = Time::time();
        if (firstB < 0 && b.inAir()) firstB = Time::time();
    }
    ASSERT_GT(firstA, 0);
    ASSERT_GT(firstB, 0);
    // The difference is positive: a deSync of 1 brings b's jump a second forward and does not
    // delay it. The tolerance is three frames, as jumps are noticed once a frame.
    EXPECT_NEAR(firstA - firstB, 1, 0.05f);
    t.seconds(3);
    EXPECT_NEAR(a.transform().position().y, 0, 0.11f) << "back on its spot between jumps";
}

TEST(PatrolWalker, APatrolTurnsAtEachMarkerAndMirrorsItsPicture) {
    test::TestEngine t;
    SceneObject& left = t.make("left");
    SceneObject& right = t.make("right");
    right.transform().setPosition({2, 0, 0});
    SceneObject& o = t.make("patrol");
    SceneObject& picture = t.make("picture", &o);
    auto& m = o.addComponent<PatrolWalker>();
    m.leftMarker = Handle<SceneObject>(left);
    m.rightMarker = Handle<SceneObject>(right);
    m.turnDistance = 0.1f;
    m.speed = 2;
    m.SwapSprite = true;
    // At speed 2 the walker is at x 1.8 after 0.9 s, still 0.2 from the right marker. It comes
    // within 0.1 at 0.95 s, so the next check finds it turned.
    t.seconds(0.9f);
    EXPECT_TRUE(m.headingRight());
    t.seconds(0.2f);
    EXPECT_FALSE(m.headingRight());
    // The mirroring is a negative x scale on the child picture.
    EXPECT_FLOAT_EQ(picture.transform().localScale().x, -1);
    // From x 1.9 the way back to 0.1 takes 0.9 s, so the second turn falls at about 1.85 s, before
    // this check at 2.1 s.
    t.seconds(1.0f);
    EXPECT_TRUE(m.headingRight());

    m.turnDistance = 10; // markers nearer than the turning distance: a turn every frame
    const bool before = m.headingRight();
    t.frames(1);
    EXPECT_NE(m.headingRight(), before);
    t.frames(1);
    EXPECT_EQ(m.headingRight(), before);
}

} // namespace
} // namespace bq
