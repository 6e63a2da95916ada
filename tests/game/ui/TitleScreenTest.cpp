#include <gtest/gtest.h>

#include "game/common/PrefsKeys.hpp"
#include "game/ui/MenuRig.hpp"
#include "game/ui/TitleBounce.hpp"
#include "game/ui/TitleLogo.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"

namespace bq {
namespace {
using test::MenuRig;
} // namespace

// The ball hops beside the title for as long as the menu is up and never lands on a control.
TEST(TitleScreen, TheBouncingBallNeverCoversAButton) {
    MenuRig g;
    g.seconds(1);
    SceneObject& ball = g.object("Logo");
    ASSERT_NE(ball.getComponent<TitleBounce>(), nullptr);
    const RectTransform& rect = *ball.getComponent<RectTransform>();
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < 150; ++frame) {
        g.frames(1);
        const UiRect r = rect.screenRect();
        lowest = std::min(lowest, r.y);
        highest = std::max(highest, r.y);
        for (const auto& o : g.scene().objects()) {
            if (!o->activeInHierarchy() || !o->getComponent<Button>()) continue;
            const UiRect hit = r.intersect(o->getComponent<RectTransform>()->screenRect());
            EXPECT_EQ(hit.w * hit.h, 0) << "frame " << frame << ": the ball covers " << o->name();
        }
    }
    EXPECT_GT(highest - lowest, 30) << "the ball bounces";
}

TEST(TitleScreen, WithLessMotionTheBallRests) {
    MenuRig g;
    g.prefs().setInt(PrefsKeys::ReduceMotion, 1);
    g.seconds(1);
    const RectTransform& rect = *g.object("Logo").getComponent<RectTransform>();
    const UiRect first = rect.screenRect();
    for (int frame = 0; frame < 60; ++frame) {
        g.frames(1);
        EXPECT_EQ(rect.screenRect().y, first.y) << "frame " << frame;
    }
}

TEST(TitleScreen, TheTitleIsLetteredAsALogo) {
    MenuRig g;
    g.frames(1);
    SceneObject* title = nullptr;
    for (const auto& o : g.scene().objects())
        if (o->name() == "Title" && o->getComponent<TitleLogo>()) title = o.get();
    ASSERT_NE(title, nullptr);
    for (char c : title->getComponent<TitleLogo>()->text)
        EXPECT_NE(TitleLogo::glyph(c), nullptr) << "no shape for " << c;
}

} // namespace bq
