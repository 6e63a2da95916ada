/*
 * Puts a touch marker on the screen by hand, then plays a short touch and checks that its end
 * hides the sprite but leaves the object active.
 */
#include <gtest/gtest.h>

#include "BallRig.hpp"
#include "game/ball/TouchIcon.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {
namespace {

TEST(TouchIcon, ShowsWhereItIsPutAndHidesWhenTheTouchEnds) {
    test::BallRig r(test::BallRig::data("ball.json"));
    SceneObject& marker = r.engine().make("Marker");
    SpriteRenderer& sprite = marker.addComponent<SpriteRenderer>();
    TouchIcon& icon = marker.addComponent<TouchIcon>();
    icon.icon = sprite;
    r.frames(1);
    // The test never assigns the ball, so the component has to find it by itself.
    EXPECT_EQ(icon.ball.get(), &r.ball());
    icon.CreateIcon({3, 4});
    EXPECT_TRUE(sprite.enabled());
    EXPECT_EQ(marker.transform().position(), (Vec3{3, 4, 0}));
    r.play({{0.05f, "down", {3, 4}}, {0.2f, "up", {3, 4}}});
    // The finger lifts at 0.2 s: this check falls before that, the next one at 0.3 s.
    r.seconds(0.1f);
    EXPECT_TRUE(sprite.enabled());
    r.seconds(0.2f);
    EXPECT_FALSE(sprite.enabled());
    EXPECT_TRUE(marker.activeSelf()) << "only the marker's renderer goes";
}

} // namespace
} // namespace bq
