#include <gtest/gtest.h>

#include "game/ui/MenuRig.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace bq {
namespace {
using test::MenuRig;

struct WindowSize {
    int width, height;
};
const WindowSize kSizes[] = {{800, 600}, {1920, 1080}, {2560, 1440}};

// The gaps, in canvas units, between an element and the screen's edges.
struct Gaps {
    float left, top, right, bottom;
};
Gaps gaps(SceneObject& o, const WindowSize& s) {
    const RectTransform& rt = *o.getComponent<RectTransform>();
    const UiRect r = rt.screenRect();
    const float scale = rt.canvas()->scaleFor(s.width, s.height);
    return {r.x / scale, r.y / scale, (static_cast<float>(s.width) - r.x - r.w) / scale,
            (static_cast<float>(s.height) - r.y - r.h) / scale};
}

SceneObject* below(SceneObject& parent, const std::string& name) {
    for (SceneObject* c : parent.children()) {
        if (c->name() == name) return c;
        if (SceneObject* found = below(*c, name)) return found;
    }
    return nullptr;
}

void expectInside(SceneObject& o, const WindowSize& s) {
    const Gaps g = gaps(o, s);
    EXPECT_GE(std::min({g.left, g.top, g.right, g.bottom}), -0.5f)
        << o.name() << " leaves the " << s.width << "x" << s.height << " screen";
}
} // namespace

// A window of any size: the level's camera keeps its height in world units and takes the screen's
// aspect (a wider screen sees more to the sides, nothing is stretched), and the
// interface keeps its corners (hearts top left, pause top right) at the same distance from the edges.
TEST(WindowSizes, TheLevelKeepsItsFramingAndItsCornersAtEverySize) {
    MenuRig g;
    g.level();
    const float framedHeight = Camera::main()->orthographicSize;
    for (const WindowSize& s : kSizes) {
        g.engine().setScreenSize(s.width, s.height);
        g.frames(2);
        Camera& camera = *Camera::main();
        EXPECT_FLOAT_EQ(camera.orthographicSize, framedHeight) << s.width << "x" << s.height;
        EXPECT_NEAR(camera.aspect(), static_cast<float>(s.width) / s.height, 1e-3f) << "not stretched";
        const Gaps hearts = gaps(g.object("HeartsContainer"), s);
        EXPECT_NEAR(hearts.left, 40, 0.5f) << s.width << "x" << s.height;
        EXPECT_NEAR(hearts.top, 30, 0.5f) << s.width << "x" << s.height;
        const Gaps pause = gaps(g.object("PauseButton"), s);
        EXPECT_NEAR(pause.right, 25, 0.5f) << s.width << "x" << s.height;
        EXPECT_NEAR(pause.top, 25, 0.5f) << s.width << "x" << s.height;
        for (const char* name : {"LivesIcon", "ScoreText", "PlusHeart"})
            expectInside(g.object(name), s);
    }
}

// The start scene's menu and its settings fit every size: nothing runs off an edge.
TEST(WindowSizes, TheMenusAndTheSettingsFitAtEverySize) {
    MenuRig g;
    g.seconds(1);
    SceneObject& settings = g.object("SettingsPanel");
    settings.setActive(true);
    SceneObject* title = nullptr;
    for (const auto& o : g.scene().objects())
        if (o->name() == "Title" && o->parent() && o->parent()->getComponent<Canvas>()) title = o.get();
    ASSERT_NE(title, nullptr);
    for (const WindowSize& s : kSizes) {
        g.engine().setScreenSize(s.width, s.height);
        g.frames(1);
        for (const char* name : {"SettingsButton", "NewsButton", "TapToPlay"})
            expectInside(g.object(name), s);
        for (const char* name : {"Box", "FullscreenToggle", "FullscreenLabel", "SoundLabel", "Apply", "Close"}) {
            SceneObject* o = below(settings, name);
            ASSERT_NE(o, nullptr) << name;
            expectInside(*o, s);
        }
        const Gaps titleGaps = gaps(*title, s);
        EXPECT_NEAR(titleGaps.left, 0, 0.5f) << "the title spans the width";
        EXPECT_NEAR(titleGaps.right, 0, 0.5f);
    }
}

} // namespace bq
