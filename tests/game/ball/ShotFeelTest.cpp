// What a shot looks like on level 1 as it is authored: the dust, the shake, the trail and the arrow.
#include <gtest/gtest.h>

#include "BallRig.hpp"
#include "game/ball/ShotFeel.hpp"
#include "game/common/PrefsKeys.hpp"
#include "platform/core/Prefs.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/ParticleBurst.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tools/designer/LevelStart.hpp"

namespace bq {
namespace {

struct Level1 {
    test::BallRig r{std::string(BONQUIL_SOURCE_ASSETS) + "/levels/level01.tmj"};
    Level1(bool reduceMotion = false) {
        // Written for both values, so the outcome does not rest on a preference that was already
        // set.
        r.engine().engine().prefs().setInt(PrefsKeys::ReduceMotion, reduceMotion ? 1 : 0);
        // An EXPECT because GoogleTest's fatal assertions return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(LevelStart::skipOpening(r.engine().engine()));
        r.seconds(0.5f); // at rest where it starts
    }
    ShotFeel& feel() { return *r.ball().getComponent<ShotFeel>(); }
    ParticleBurst& dust() { return *feel().dust->getComponent<ParticleBurst>(); }
    LineRenderer& trail() { return *feel().trail->getComponent<LineRenderer>(); }
    Camera& camera() { return *Camera::main(); }
};

// One fall and the effects it should set off; the height is added to the resting position, so it
// does not depend on where the level places the ball.
struct Drop {
    float height; // world units above where the ball rests
    bool dust, shake;
};

class ShotFeelDrops : public testing::TestWithParam<Drop> {};

TEST_P(ShotFeelDrops, DustBySpeedAndAShakeOfThePictureOnlyForAHardLanding) {
    const Drop d = GetParam();
    Level1 l;
    const Vec2 rest = l.r.ballAt();
    l.r.ball().transform().setPosition(Vec3(rest + Vec2{0, d.height}));
    // Clears any speed left over, so the landing speed comes from the height alone.
    l.r.body().setVelocity({0, 0});
    bool dust = false, shake = false;
    Vec3 cameraAt = l.camera().transform().position();
    // Dust and shake are brief, so each frame is polled and the flags latch. The loop must also
    // outlast the shake, since the last check wants the picture back at zero offset.
    for (int i = 0; i < 150; ++i) {
        l.r.frames(1);
        dust = dust || l.dust().isPlaying();
        if (l.feel().shakeOffset().length() > 0) {
            shake = true;
            EXPECT_EQ(l.camera().drawOffset.x, l.feel().shakeOffset().x);
            // The camera object the aim goes through is where it was: only the picture moves.
            EXPECT_EQ(l.camera().transform().position().x, cameraAt.x);
        }
        // Kept from frame to frame, so the check above compares neighbouring frames and would
        // catch a shake that moved the camera object itself.
        cameraAt = l.camera().transform().position();
    }
    EXPECT_EQ(dust, d.dust);
    EXPECT_EQ(shake, d.shake);
    EXPECT_EQ(l.camera().drawOffset.length(), 0) << "the shake dies away";
}

// The three heights fall on either side of both thresholds: 0.2 sets off nothing, 2.5 only dust, 9
// dust and shake.
INSTANTIATE_TEST_SUITE_P(Heights, ShotFeelDrops,
                         testing::Values(Drop{0.2f, false, false}, Drop{2.5f, true, false}, Drop{9.0f, true, true}));

TEST(ShotFeel, ReduceMotionKeepsThePictureStillAndLeavesNoTrail) {
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        Level1 l(reduce);
        const Vec2 start = l.r.ballAt();
        l.r.drag(start + Vec2{-3.5f, -3.5f});
        int longest = 0;
        for (int i = 0; i < 40; ++i) {
            l.r.frames(1);
            longest = std::max(longest, l.trail().positionCount());
        }
        // Full motion has to reach at least 3 trail points at some moment of the 40 frames, while
        // reduced motion may never show more than 2.
        EXPECT_EQ(longest > 2, !reduce) << "trail points in flight: " << longest;
        // Lifts the ball 9 units from wherever it is by now, the same height that shakes the
        // picture in the drop cases, so a still picture here is due to the preference.
        l.r.ball().transform().setPosition(Vec3(l.r.ballAt() + Vec2{0, 9}));
        l.r.body().setVelocity({0, 0});
        bool shake = false;
        for (int i = 0; i < 150; ++i) {
            l.r.frames(1);
            shake = shake || l.camera().drawOffset.length() > 0;
        }
        EXPECT_EQ(shake, !reduce);
    }
}

TEST(ShotFeel, TheArrowTurnsTenseNearTheLongestPull) {
    struct Pull {
        float length;
        bool tense;
    };
    for (const Pull p : {Pull{1.5f, false}, Pull{6.0f, true}}) {
        SCOPED_TRACE(p.length);
        Level1 l;
        const Vec2 start = l.r.ballAt();
        l.r.drag(start + Vec2{-p.length, 0}, 1.0f);
        // Halfway through the 1 s drag, so the colour is read while the aim is still held.
        l.r.seconds(0.5f); // held at full stretch
        const SceneObject& shaft = *l.r.engine().engine().find("Shaft");
        const Color c = shaft.getComponent<SpriteRenderer>()->sprite.gradientColor;
        // Together the two checks demand exactly one of the authored colours, so a blend between
        // calm and tense fails for both pulls.
        EXPECT_EQ(c == l.feel().tense, p.tense);
        EXPECT_EQ(c == l.feel().calm, !p.tense);
    }
}

} // namespace
} // namespace bq
