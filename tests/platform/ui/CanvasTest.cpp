#include <gtest/gtest.h>

#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/OffscreenTarget.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiTestSupport.hpp"
#include "support/TestEngine.hpp"

namespace bq {

// One layout authored for 1920x1080, shown on phones of 2:1 and wider and on 4:3 tablets: corner
// controls stay at their corners, inside the screen, and the scale follows the screen.
TEST(Canvas, OneLayoutFitsPhonesAndTablets) {
    struct Case {
        int w, h;
        float scale; // expected pixels per canvas unit (log blend of width and height, match 0.5)
    };
    const Case cases[] = {
        {1920, 1080, 1.0f},
        {2160, 1080, std::sqrt(2160.0f / 1920.0f)},                       // 2:1 phone
        {2400, 1080, std::sqrt(2400.0f / 1920.0f)},                       // 20:9 phone
        {1024, 768, std::sqrt((1024.0f / 1920.0f) * (768.0f / 1080.0f))}, // 4:3 tablet
        {2048, 1536, std::sqrt((2048.0f / 1920.0f) * (1536.0f / 1080.0f))},
    };
    for (const Case& c : cases) {
        EngineConfig config;
        config.width = c.w;
        config.height = c.h;
        test::TestEngine t({}, config);
        SceneObject& root = t.make("Canvas");
        Canvas& canvas = root.addComponent<Canvas>();
        canvas.referenceResolution = {1920, 1080};
        canvas.matchWidthOrHeight = 0.5f;

        // A pause control 40 units in from the top-right corner, 120 units square.
        SceneObject& pause = t.make("Pause", &root);
        auto& rt = pause.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {1, 1};
        rt.pivot = {1, 1};
        rt.sizeDelta = {120, 120};
        rt.anchoredPosition = {-40, -40};
        // A bar across the bottom, 10% high.
        SceneObject& bar = t.make("Bar", &root);
        auto& brt = bar.addComponent<RectTransform>();
        brt.anchorMin = {0, 0};
        brt.anchorMax = {1, 0.1f};
        brt.sizeDelta = {0, 0};

        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(canvas.scaleFor(c.w, c.h), c.scale, 1e-4f);
        const UiRect p = rt.screenRect();
        EXPECT_NEAR(p.x + p.w, c.w - 40 * c.scale, 0.01f);
        EXPECT_NEAR(p.y, 40 * c.scale, 0.01f);
        EXPECT_NEAR(p.w, 120 * c.scale, 0.01f);
        EXPECT_GE(p.x, 0);
        const UiRect b = brt.screenRect();
        EXPECT_NEAR(b.x, 0, 0.01f);
        EXPECT_NEAR(b.w, c.w, 0.05f);
        EXPECT_NEAR(b.y + b.h, c.h, 0.05f);
        EXPECT_NEAR(b.h, c.h * 0.1f, 0.05f);
    }
}

TEST(Canvas, MatchWidthOrHeightPicksTheAxisThatDecides) {
    test::TestEngine t;
    Canvas& c = test::makeCanvas(t);
    c.referenceResolution = {1920, 1080};
    c.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(c.scaleFor(2400, 1080), 1.25f);
    c.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(c.scaleFor(2400, 1080), 1.0f);
    c.scaleWithScreenSize = false;
    c.scaleFactor = 2;
    EXPECT_FLOAT_EQ(c.scaleFor(2400, 1080), 2.0f);
}

// Anchors, pivot and size compose through the parents; the transform's local position offsets the
// rect and its scale scales it about the pivot.
TEST(RectTransform, ComposesThroughParentsWithTransformOffsetAndScale) {
    test::TestEngine t;
    Canvas& canvas = test::makeCanvas(t);
    SceneObject& panel = test::makeElement(t, canvas.gameObject(), "Panel", 100, 100, 400, 200);
    SceneObject& child = t.make("Child", &panel);
    auto& rt = child.addComponent<RectTransform>();
    rt.anchorMin = {0.5f, 0};
    rt.anchorMax = {1, 1}; // the right half, full height
    rt.sizeDelta = {-20, -20};
    EXPECT_EQ(rt.canvasRect(), (UiRect{310, 110, 180, 180}));

    child.transform().setLocalPosition({5, -5, 0});
    child.transform().setLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(rt.canvasRect(), (UiRect{360, 150, 90, 90}));
    // y flips for the screen: the 720-unit canvas at scale 1.
    EXPECT_EQ(rt.screenRect(), (UiRect{360, 720 - 240, 90, 90}));
}

TEST(Canvas, SortOrderDecidesTheOverlayOrder) {
    test::TestEngine t;
    Canvas& low = test::makeCanvas(t, "Low");
    Canvas& high = test::makeCanvas(t, "High");
    high.sortOrder = 5;
    low.sortOrder = 1;
    auto order = RenderOverlay::sorted();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], &low);
    EXPECT_EQ(order[1], &high);
    high.gameObject().setActive(false);
    EXPECT_EQ(RenderOverlay::sorted().size(), 1u) << "an inactive canvas is not drawn";
}

// The canvas keeps its element list between frames; every change to what it was built from shows
// in the next drawing: new objects and components, activation, reparenting, removal.
TEST(Canvas, DrawingFollowsChangesToTheHierarchy) {
    constexpr Color kBack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};
    test::TestEngine t;
    Canvas& canvas = test::makeCanvas(t);
    SceneObject& left = test::makeElement(t, canvas.gameObject(), "Left", 100, 100, 200, 200);
    left.addComponent<Image>().color = kRed;
    SceneObject& right = test::makeElement(t, canvas.gameObject(), "Right", 600, 100, 200, 200);
    OffscreenTarget target(1280, 720);
    const auto draw = [&] {
        target.clear(kBack);
        target.drawOverlays();
    };
    const auto at = [&](float x, float y) { return target.pixel(static_cast<int>(x), static_cast<int>(720 - y)); };

    draw();
    EXPECT_EQ(at(200, 200), kRed);
    EXPECT_EQ(at(700, 200), kBack);

    right.addComponent<Image>().color = kBlue;
    draw();
    EXPECT_EQ(at(700, 200), kBlue) << "a graphic added after the first drawing";

    SceneObject& dot = test::makeElement(t, left, "Dot", 10, 10, 20, 20);
    dot.addComponent<Image>().color = kBlue;
    draw();
    EXPECT_EQ(at(120, 120), kBlue) << "a child added after the first drawing";

    dot.setParent(&right, false);
    draw();
    EXPECT_EQ(at(120, 120), kRed) << "a reparented child leaves its old parent";
    EXPECT_EQ(at(620, 120), kBlue);

    left.setActive(false);
    draw();
    EXPECT_EQ(at(200, 200), kBack) << "a deactivated element";
    left.setActive(true);
    draw();
    EXPECT_EQ(at(200, 200), kRed) << "and reactivated";

    right.destroy();
    t.frames(1);
    draw();
    EXPECT_EQ(at(700, 200), kBack) << "a destroyed element";
    EXPECT_EQ(at(200, 200), kRed);

    canvas.setEnabled(false);
    draw();
    EXPECT_EQ(at(200, 200), kBack) << "a disabled canvas";
}

} // namespace bq
