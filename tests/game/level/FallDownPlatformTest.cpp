/*
 * Checks a platform that drops a set time after a landing from above and fades back in at its
 * starting place when the player dies. `makePlank` builds one whose body is kinematic at rest and
 * dynamic while it falls. Collisions are passed to the component by hand, so each test picks the
 * exact contact point. The remaining tests call `FallDown()` directly, which skips both the
 * landing and the delay.
 */
#include <gtest/gtest.h>

#include "game/level/FallDownPlatform.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/game/level/LevelTestSupport.hpp"

namespace bq {
namespace {

// Holds references to parts that live in the engine's scene, so it is usable only while that
// `TestEngine` exists.
struct Plank {
    SceneObject& object;
    Rigidbody2D& body;
    BoxCollider2D& box;
    SpriteRenderer& sprite;
    FallDownPlatform& fall;
};

// The plank is centred at y = 2 and 0.625 thick, which puts its top face at 2 + 0.3125 = 2.3125.
Plank makePlank(test::TestEngine& t) {
    SceneObject& o = t.make("plank");
    o.transform().setPosition({0, 2, 0});
    auto& rb = o.addComponent<Rigidbody2D>();
    rb.setBodyType(RigidbodyType2D::Kinematic);
    rb.setGravityScale(0);
    auto& box = o.addComponent<BoxCollider2D>();
    box.setSize({3, 0.625f});
    auto& sprite = o.addComponent<SpriteRenderer>();
    auto& f = o.addComponent<FallDownPlatform>();
    f.delayTime = 0.5f;
    f.appearTime = 6;
    f.fallDownSpeed = 2;
    f.rigidbody2D = Handle<Rigidbody2D>(rb);
    return {o, rb, box, sprite, f};
}

TEST(FallDownPlatform, OnlyALandingFromAboveDropsIt) {
    test::TestEngine t({"PhysicsSystem"});
    // The ball is kept far from the plank and without gravity, so the only contacts are those the
    // test passes in.
    SceneObject& ball = test::makeBall(t, {10, 10}, 0);
    Plank p = makePlank(t);
    t.frames(1);
    auto& bc = *ball.getComponent<CircleCollider2D>();
    p.fall.onCollisionEnter2D(test::touch(bc, p.box, {1.5f, 2.2f})); // the side, exactly at the limit
    p.fall.onCollisionEnter2D(test::touch(bc, p.box, {0, 1.7f}));    // from below
    t.seconds(1);
    EXPECT_FALSE(p.fall.isFalling);
    EXPECT_EQ(p.body.bodyType(), RigidbodyType2D::Kinematic);

    // A contact on the top face starts the 0.5 s delay: after 0.4 s the plank still rests, after
    // 0.6 s it falls.
    p.fall.onCollisionEnter2D(test::touch(bc, p.box, {0, 2.3125f}));
    t.seconds(0.4f);
    EXPECT_FALSE(p.fall.isFalling);
    t.seconds(0.2f);
    EXPECT_TRUE(p.fall.isFalling);
    EXPECT_EQ(p.body.bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(p.body.gravityScale(), 2);
    EXPECT_FALSE(p.box.enabled());
    t.seconds(0.5f);
    EXPECT_LT(p.object.transform().position().y, 1.5f);
}

TEST(FallDownPlatform, TheDeathResetBlinksAFallenPlatformBackOnly) {
    test::TestEngine t({"PhysicsSystem"});
    Plank p = makePlank(t);
    t.frames(1);
    p.fall.ResetPositionOnPlayerDead(); // never fell: untouched
    // Gives a blink that should not have started time to show in the alpha.
    t.frames(2);
    EXPECT_FLOAT_EQ(p.sprite.alpha(), 1);

    p.fall.FallDown();
    t.seconds(1);
    // If the plank had not dropped, the reset below would prove nothing.
    ASSERT_LT(p.object.transform().position().y, 1.5f);
    p.fall.ResetPositionOnPlayerDead();
    t.frames(1);
    // Back at rest, see-through, fading in over a second.
    EXPECT_NEAR(p.object.transform().position().y, 2, 1e-4);
    EXPECT_EQ(p.body.bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_TRUE(p.box.enabled());
    EXPECT_LT(p.sprite.alpha(), 0.1f);
    t.seconds(0.5f);
    EXPECT_NEAR(p.sprite.alpha(), 0.5f, 0.1f);
    // 1.1 s after the reset the one-second fade is over, so the alpha is back at exactly 1.
    t.seconds(0.6f);
    EXPECT_FLOAT_EQ(p.sprite.alpha(), 1);
    t.seconds(1);
    EXPECT_NEAR(p.object.transform().position().y, 2, 1e-4); // stays put

    // A later death blinks it again even though it rests.
    p.fall.ResetPositionOnPlayerDead();
    t.frames(2);
    EXPECT_LT(p.sprite.alpha(), 0.1f);
}

TEST(FallDownPlatform, WithoutItsBodyTheFallIsLoggedAndSkipped) {
    test::TestEngine t;
    test::LogCapture log;
    Plank p = makePlank(t);
    // The body stays on the object; only the handle is emptied, so the component has to notice the
    // unset field itself.
    p.fall.rigidbody2D = nullptr;
    p.fall.FallDown();
    EXPECT_TRUE(log.contains("FallDownPlatform on \"plank\": field \"rigidbody2D\""));
    EXPECT_FALSE(p.fall.isFalling);
}

} // namespace
} // namespace bq
