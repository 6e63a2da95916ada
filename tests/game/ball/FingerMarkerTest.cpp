// Level 1 as authored: while the player holds an aim, a ring marks the point the finger presses,
// beside the fingertip; it goes with the finger.
#include <gtest/gtest.h>

#include "BallRig.hpp"
#include "game/ball/TutorialHand.hpp"
#include "tools/designer/LevelStart.hpp"

namespace bq {
namespace {

TEST(FingerMarker, TheTouchRingShowsOnlyWhileTheAimIsHeldAndSitsUnderTheFinger) {
    test::BallRig r{std::string(BONQUIL_SOURCE_ASSETS) + "/levels/level01.tmj"};
    EXPECT_TRUE(LevelStart::skipOpening(r.engine().engine()));
    r.seconds(0.5f);
    const TutorialHand* hand = r.engine().engine().findObjectOfType<TutorialHand>();
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(hand->useHand) << "level 1 shows the hand";
    const SceneObject* ring = hand->touchPoint.get();
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->activeInHierarchy());
    const Vec2 to = r.ballAt() + Vec2{-2, -1};
    r.drag(to, 0.6f);
    r.seconds(0.4f);
    ASSERT_TRUE(TutorialHand::touching);
    EXPECT_TRUE(ring->activeInHierarchy());
    EXPECT_LT(Vec2::distance(ring->transform().position().xy(), to), 0.05f) << "the ring is where the finger is";
    r.seconds(0.5f);
    EXPECT_FALSE(ring->activeInHierarchy()) << "gone once the finger lets go";
}

} // namespace
} // namespace bq
