/*
 * Checks after a single frame that the camera stands at the target's position plus the offset: (4,
 * -1, 0) + (1, 2, -10) = (5, 1, -10).
 */
#include <gtest/gtest.h>

#include "RigScene.hpp"
#include "game/camera/FollowAtOffset.hpp"

namespace bq {
namespace {

using test::RigScene;

TEST(FollowAtOffset, KeepsItsOffsetFromTheTarget) {
    RigScene s;
    FollowAtOffset& f = s.cam.addComponent<FollowAtOffset>();
    f.target = s.ball;
    f.offset = {1, 2, -10};
    s.ball.transform().setPosition({4, -1, 0});
    s.t.frames(1);
    EXPECT_EQ(s.cam.transform().position(), (Vec3{5, 1, -10}));
}

} // namespace
} // namespace bq
