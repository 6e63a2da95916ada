/*
 * Checks that a camera with `Follow` sits at its target's position plus `offset`: (4, -1, 0) + (1,
 * 2, -10) gives (5, 1, -10) after one frame.
 */
#include <gtest/gtest.h>

#include "RigScene.hpp"
#include "game/camera/Follow.hpp"

namespace bq {
namespace {

using test::RigScene;

TEST(Follow, KeepsItsOffsetFromTheTarget) {
    RigScene s;
    Follow& f = s.cam.addComponent<Follow>();
    f.something = s.ball;
    f.offset = {1, 2, -10};
    s.ball.transform().setPosition({4, -1, 0});
    s.t.frames(1);
    EXPECT_EQ(s.cam.transform().position(), (Vec3{5, 1, -10}));
}

} // namespace
} // namespace bq
