#include <gtest/gtest.h>

#include "game/ui/MenuRig.hpp"
#include "game/ui/StageTransitionMgr.hpp"
#include "game/ui/UISlider.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/ScrollBar.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

namespace {
struct Selection {
    // The progress has to be given to the rig before the selection opens, because the start page
    // is chosen from it.
    explicit Selection(int reached) : g(reached) {
        g.selection();
        g.seconds(1.5f); // the bar has come to its page and the artwork has faded in
    }
    UISlider& slider() { return *g.engine().findObjectOfType<UISlider>(); }
    float bar() { return g.object("ScrollBar").getComponent<ScrollBar>()->value(); }
    std::string title() { return g.object("Title").getComponent<Text>()->getText(); }
    float artAlpha(const char* name) { return g.object(name).getComponent<CanvasGroup>()->alpha(); }
    bool dotLit(int i) { return g.object("DotLit" + std::to_string(i)).activeSelf(); }
    test::MenuRig g;
};
} // namespace

// The page where the next level lies: 27 completed opens the forest island, 28 and 55 the sky
// castle, 56 and above the full moon.
TEST(UISlider, TheStartPageFollowsTheReachedLevel) {
    struct Case {
        int reached, page;
        const char* title;
    };
    // A page holds 28 levels, so 27 / 28 gives page 0 and 28 / 28 page 1. With 84 the division
    // would give 3, but the last page is 2.
    for (const Case c : {Case{0, 0, "Forest Island"}, Case{27, 0, "Forest Island"}, Case{28, 1, "Sky Castle"},
                         Case{55, 1, "Sky Castle"}, Case{56, 2, "Full Moon"}, Case{84, 2, "Full Moon"}}) {
        SCOPED_TRACE(c.reached);
        Selection s(c.reached);
        EXPECT_EQ(s.g.menus()["page"], c.page);
        EXPECT_NEAR(s.bar(), c.page * 0.5f, 0.01f);
        EXPECT_EQ(s.title(), c.title);
        const char* tops[] = {"ForestTop", "SkyTop", "MoonTop"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s.dotLit(i), i == c.page) << i;
            EXPECT_NEAR(s.artAlpha(tops[i]), i == c.page ? 1 : 0, 1e-3) << tops[i];
        }
    }
}

TEST(UISlider, NextAndBackStayAtTheEnds) {
    {
        Selection last(84);
        last.slider().nextButton();
        EXPECT_NEAR(last.slider().target(), 1.5f, 1e-4);
        last.g.seconds(1);
        EXPECT_NEAR(last.bar(), 1, 0.01f) << "1.5 lies in no page's window";
        EXPECT_EQ(last.title(), "Full Moon");
        EXPECT_NEAR(last.artAlpha("MoonTop"), 1, 1e-3) << "the artwork stays";
        last.slider().backButton(); // the bar still at 1: back to the sky castle
        last.g.seconds(1);
        EXPECT_NEAR(last.bar(), 0.5f, 0.01f);
        EXPECT_EQ(last.title(), "Sky Castle");
    }
    Selection first(0);
    first.slider().backButton();
    EXPECT_NEAR(first.slider().target(), -0.5f, 1e-4);
    first.g.seconds(1);
    EXPECT_NEAR(first.bar(), 0, 0.01f);
    EXPECT_EQ(first.title(), "Forest Island");
    EXPECT_NEAR(first.artAlpha("ForestTop"), 1, 1e-3) << "below 0.1 is stage 0 again";
    first.g.click(1840, 550); // the next arrow
    first.g.seconds(1);
    EXPECT_NEAR(first.bar(), 0.5f, 0.01f);
    EXPECT_EQ(first.g.menus()["page"], 1);
}

// A drag moves the pages with the finger; at the release a short swipe turns the page and a
// small nudge falls back.
TEST(UISlider, ADragFollowsTheFingerAndSnaps) {
    struct Case {
        float dx; // reference units, left is negative
        int page;
    };
    // In turn: a swipe that turns the page, a nudge that falls back, a long drag that still turns
    // one page only, and a drag to the right with no page before the first.
    for (const Case c : {Case{-120, 1}, Case{-20, 0}, Case{-900, 1}, Case{80, 0}}) {
        SCOPED_TRACE(c.dx);
        Selection s(0);
        // The factor 2 / 3 converts reference units to the units of the touch: a dx of -120 moves
        // the finger by -80.
        const Vec2 from{1060 * 2 / 3.0f, 550 * 2 / 3.0f}; // between the buttons
        test::press(s.g.t(), from);
        for (int i = 1; i <= 6; ++i)
            test::moveTo(s.g.t(), from + Vec2{c.dx * 2 / 3.0f * i / 6, 0});
        if (c.dx < -500) {
            EXPECT_GT(s.bar(), 0.1f) << "the pages follow the finger";
        }
        test::release(s.g.t(), from + Vec2{c.dx * 2 / 3.0f, 0});
        s.g.seconds(1);
        EXPECT_EQ(s.g.menus()["page"], c.page);
        EXPECT_NEAR(s.bar(), c.page * 0.5f, 0.01f);
    }
}

TEST(UISlider, TheMouseWheelTurnsAPagePerNotch) {
    Selection s(0);
    const auto notch = [&](Vec2 n) {
        Input::beginFrame();
        Input::scroll(n);
        s.g.frames(1);
        Input::beginFrame(); // one frame's notches (the input system starts every frame so)
        // The page settles before the next notch, so each notch starts from a resting page.
        s.g.seconds(1);
        return s.g.menus()["page"].get<int>();
    };
    EXPECT_EQ(notch({0, -1}), 1) << "down";
    EXPECT_EQ(notch({0, -1}), 2);
    EXPECT_EQ(notch({0, -1}), 2) << "the last page stays";
    EXPECT_EQ(notch({0, 1}), 1) << "up";
    EXPECT_EQ(notch({-1, 0}), 0) << "left";
    EXPECT_NEAR(s.bar(), 0, 0.01f);
}

TEST(StageTransitionMgr, AValueBetweenTheStagesHidesAllTheArtwork) {
    // 30 levels reached opens page 1, the sky castle.
    Selection s(30);
    StageTransitionMgr& m = *s.g.engine().findObjectOfType<StageTransitionMgr>();
    m.SwitchPage(0.65f, true); // between the ranges on the last page: nothing changes
    s.g.seconds(1);
    EXPECT_NEAR(s.artAlpha("SkyTop"), 1, 1e-3);
    for (const float between : {0.15f, 0.65f, 1000.0f}) {
        SCOPED_TRACE(between);
        // Going back to 0.45 first gives the three values the same start, so none merely inherits
        // what the one before it left.
        m.SwitchPage(0.45f, false);
        s.g.seconds(1);
        m.SwitchPage(between, false);
        s.g.seconds(1);
        for (const char* art : {"ForestTop", "ForestBot", "SkyTop", "SkyBot", "MoonTop", "MoonBot"}) {
            EXPECT_NEAR(s.artAlpha(art), 0, 1e-3) << art;
            // Builds the marker's name: "ForestTop" loses its last three letters and gains
            // "TopAway", giving "ForestTopAway". Hidden artwork must rest at that marker's height.
            const std::string away = std::string(art).replace(std::string(art).size() - 3, 3, "") +
                                     (std::string(art).ends_with("Top") ? "TopAway" : "BotAway");
            EXPECT_NEAR(s.g.object(art).transform().position().y, s.g.object(away).transform().position().y, 1e-3);
        }
        EXPECT_EQ(s.title(), "Sky Castle") << "the title keeps its last text";
    }
}

} // namespace bq
