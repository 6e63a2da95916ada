/*
 * Checks the hand that follows the finger during an aim and the hint shown until the first one.
 * HandRig sets useHand after the scene is loaded and before a test runs a frame, so the choice is
 * in place from the start. The drag is played over the frames that follow, which lets a test look
 * at the hand while the aim is held and again after release.
 */
#include <gtest/gtest.h>

#include "BallRig.hpp"
#include "game/ball/TutorialHand.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {
namespace {

using test::BallRig;

struct HandRig : BallRig {
    explicit HandRig(bool useHand) : BallRig(data("hand.json")) {
        hand = engine().engine().find("Hand");
        hand->getComponent<TutorialHand>()->useHand = useHand;
        hint = hand->getComponent<TutorialHand>()->FirstHand.get();
    }
    bool shown() { return hand->activeInHierarchy() && hand->getComponent<SpriteRenderer>()->enabled(); }
    SceneObject* hand;
    SceneObject* hint;
};

TEST(TutorialHand, TheFirstAimHidesTheHintForTheRestOfTheScene) {
    HandRig r(true);
    r.seconds(0.2f);
    EXPECT_TRUE(r.hint->activeSelf()) << "shown at start";
    EXPECT_FALSE(r.shown());
    const Vec2 to = r.ballAt() + Vec2{-2, -1};
    r.drag(to, 0.6f);
    r.seconds(0.4f);
    ASSERT_TRUE(TutorialHand::touching);
    EXPECT_TRUE(r.shown()) << "follows the finger while the aim is held";
    // The hand sits half a unit to the right of the finger and half a unit below it.
    EXPECT_NEAR(r.hand->transform().position().x, to.x + 0.5f, 0.05f);
    EXPECT_NEAR(r.hand->transform().position().y, to.y - 0.5f, 0.05f);
    EXPECT_FALSE(r.hint->activeSelf());
    // This brings the time to 0.8 s after the drag was started, past its 0.6 s.
    r.seconds(0.4f);
    EXPECT_FALSE(r.shown()) << "hidden once the finger lets go";
    r.seconds(2);
    EXPECT_FALSE(r.hint->activeSelf());
    EXPECT_TRUE(r.hand->getComponent<TutorialHand>()->clicked());
}

TEST(TutorialHand, AnUnusedHandNeverShowsYetTheHintStillAppears) {
    HandRig r(false);
    r.seconds(0.2f);
    EXPECT_FALSE(r.hand->activeSelf());
    EXPECT_TRUE(r.hint->activeSelf());
    r.drag(r.ballAt() + Vec2{-2, -1}, 0.6f);
    for (int i = 0; i < 40; ++i) {
        r.frames(1);
        ASSERT_FALSE(r.shown()) << "frame " << i;
    }
}

} // namespace
} // namespace bq
