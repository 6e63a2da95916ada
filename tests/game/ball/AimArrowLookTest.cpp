// How the aiming arrow on level 1 shows the power of a pull: the head's size and the colours.
#include <gtest/gtest.h>

#include "BallRig.hpp"
#include "game/ball/ShotFeel.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tools/designer/LevelStart.hpp"

namespace bq {
namespace {

struct Held {
    float headWidth;  // world units
    float shaftWidth; // world units
    Color headFill;
    Color tense;
};

/// Pulls the ball of a fresh level 1 back by `length` and reads the arrow while it is held.
Held holdPull(float length) {
    test::BallRig r{std::string(BONQUIL_SOURCE_ASSETS) + "/levels/level01.tmj"};
    EXPECT_TRUE(LevelStart::skipOpening(r.engine().engine()));
    r.seconds(0.5f);
    r.drag(r.ballAt() + Vec2{-length, 0}, 1.0f);
    r.seconds(0.5f);
    Engine& e = r.engine().engine();
    const SceneObject& head = *e.find("Head");
    const SceneObject& shaft = *e.find("Shaft");
    EXPECT_TRUE(head.activeInHierarchy());
    const auto* h = head.getComponent<SpriteRenderer>();
    const auto* s = shaft.getComponent<SpriteRenderer>();
    return {h->sprite.shape.size.x * head.transform().lossyScale().x,
            s->sprite.shape.size.x * shaft.transform().lossyScale().x, h->sprite.fill,
            r.ball().getComponent<ShotFeel>()->tense};
}

TEST(AimArrow, TheHeadGrowsWithThePullAndTheShaftNeverThinsToAHairline) {
    const Held shortPull = holdPull(1.0f), midPull = holdPull(3.0f), fullPull = holdPull(6.0f);
    EXPECT_LT(shortPull.headWidth, midPull.headWidth);
    EXPECT_LT(midPull.headWidth, fullPull.headWidth);
    EXPECT_GT(shortPull.headWidth, 0.4f) << "a short pull still shows a head one can see";
    EXPECT_NEAR(fullPull.headWidth, 0.95f, 0.02f);
    for (const Held& h : {shortPull, midPull, fullPull})
        EXPECT_GE(h.shaftWidth, 0.16f - 1e-4f);
    EXPECT_GT(shortPull.headFill.g, 235) << "a short pull keeps a pale head";
    EXPECT_LT(fullPull.headFill.g, shortPull.headFill.g) << "the longest pull tints the head towards tense";
}

} // namespace
} // namespace bq
