/*
 * Runs the start menu in a MenuRig and checks its layout from the screen rectangles of live scene
 * objects. Each test builds its own rig and lets frames pass before it measures, so nothing
 * carries over between tests. Overlap is judged by intersecting two rectangles, without reading
 * pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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
    // Both start far outside the range of screen coordinates, so the first frame replaces them.
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < 150; ++frame) {
        g.frames(1);
        const UiRect r = rect.screenRect();
        lowest = std::min(lowest, r.y);
        highest = std::max(highest, r.y);
        // Looked up again in each of the 150 frames, so a button that turns active midway is
        // tested too.
        for (const auto& o : g.scene().objects()) {
            if (!o->activeInHierarchy() || !o->getComponent<Button>()) continue;
            const UiRect hit = r.intersect(o->getComponent<RectTransform>()->screenRect());
            EXPECT_EQ(hit.w * hit.h, 0) << "frame " << frame << ": the ball covers " << o->name();
        }
    }
    // Without this, a ball that stood still away from the buttons would pass.
    EXPECT_GT(highest - lowest, 30) << "the ball bounces";
}

TEST(TitleScreen, WithLessMotionTheBallRests) {
    MenuRig g;
    // Set before the test runs its first frame; the one second that follows lets the menu settle
    // before the reference position is read.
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
    // The name alone is not enough: the component picks out the lettered title.
    for (const auto& o : g.scene().objects())
        if (o->name() == "Title" && o->getComponent<TitleLogo>()) title = o.get();
    ASSERT_NE(title, nullptr);
    for (char c : title->getComponent<TitleLogo>()->text)
        EXPECT_NE(TitleLogo::glyph(c), nullptr) << "no shape for " << c;
}

// The sign-in button comes up between the play button and the bottom row once the services have
// answered: it must sit in the gap, not on the row's buttons.
TEST(TitleScreen, TheMenusButtonsLieClearOfOneAnother) {
    MenuRig g;
    g.seconds(3);
    g.object("LoginButton").setActive(true); // as when a sign-in is offered
    g.frames(1);
    std::vector<std::pair<std::string, UiRect>> shown;
    for (const auto& o : g.scene().objects())
        if (o->activeInHierarchy() && o->getComponent<Button>())
            if (const UiRect r = o->getComponent<RectTransform>()->screenRect(); r.w > 0 && r.h > 0)
                shown.emplace_back(o->name(), r);
    // With too few buttons the pair check below would pass without testing much.
    ASSERT_GE(shown.size(), 8u) << "play, sign-in and the bottom row";
    ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), [](const auto& s) { return s.first == "LoginButton"; }));
    // Starting j at i + 1 takes each pair once and never a button with itself: 8 buttons give 28
    // pairs.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const UiRect hit = shown[i].second.intersect(shown[j].second);
            EXPECT_FALSE(hit.w > 0 && hit.h > 0) << shown[i].first << " overlaps " << shown[j].first;
        }
}

} // namespace bq
