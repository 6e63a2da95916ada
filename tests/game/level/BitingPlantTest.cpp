// The biting plant from its prefab, met by a ball through real physics: its mouth must end up on
// the ball's side whichever way the art is drawn.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/level/BitingPlant.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/game/level/LevelTestSupport.hpp"

namespace bq {
namespace {

/// The side (+1 right, -1 left) the head's mouth opens to as drawn: the notch cut into the head
/// leaves that side shorter than the other.
float mouthSide(const SpriteRenderer& head) {
    const auto& points = head.sprite.shape.points;
    float lo = 0, hi = 0;
    for (const Vec2& p : points) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    const float drawn = hi + lo < 0 ? 1.0f : -1.0f;
    return head.flipX ? -drawn : drawn;
}

TEST(BitingPlant, BitesWithItsMouthTowardTheBallOnEitherSide) {
    for (const float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side < 0 ? "ball on the left" : "ball on the right");
        test::TestEngine t({"PhysicsSystem", "AnimSystem"});
        Prefab plant{"prefabs/BitingPlant.json", SceneFile::prefab("prefabs/BitingPlant.json")};
        ASSERT_TRUE(plant);
        SceneObject* o = plant.instantiate(Vec3{0, 0, 0});
        ASSERT_NE(o, nullptr);
        const SpriteRenderer& head = *o->getComponent<SpriteRenderer>();
        ASSERT_GE(head.sprite.shape.points.size(), 3u);
        // Start facing away from the ball, so that only the bite can turn it.
        o->getComponent<SpriteRenderer>()->flipX = mouthSide(head) == side ? !head.flipX : head.flipX;
        ASSERT_NE(mouthSide(head), side);
        test::makeBall(t, {side * 0.9f, 0.9f}, 0);
        t.frames(3);
        EXPECT_EQ(mouthSide(head), side);
    }
}

} // namespace
} // namespace bq
