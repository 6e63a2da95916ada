/*
 * Draws small scenes without a display and compares single pixels with the colours expected there.
 * Scene320 sets up an engine, a tagged camera and sprites; a test changes them, redraws with
 * drawnAt() and probes further points of the same picture with at(). The screenshot tests go
 * through a PNG on disk instead and read it back with pngPixel(). Where sprites overlap or fade,
 * the expected colour follows from draw order or from blending over the background.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Time.hpp"
#include "platform/core/Tween.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/ParticleBurst.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

constexpr Color kBackground{16, 32, 48, 255};
constexpr Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

EngineConfig screen(int w, int h, std::vector<std::pair<std::string, std::string>> options = {}) {
    EngineConfig c;
    c.width = w;
    c.height = h;
    for (auto& [k, v] : options)
        c.options.set(k, v);
    return c;
}

/// A small engine with a camera (size 5, so 18 pixels a unit at 320x180) and the render system.
struct Scene320 {
    // Declared before cam and built first, since the constructor body creates the camera in it.
    // The pointer does not own the camera.
    test::TestEngine t{{"RenderSystem"}, screen(320, 180)};
    Camera* cam = nullptr;
    Scene320() {
        SceneObject& c = t.make("Main Camera");
        c.setTag("MainCamera");
        c.transform().setPosition({0, 0, -10});
        cam = &c.addComponent<Camera>();
        cam->backgroundColor = kBackground;
    }
    SpriteRenderer& sprite(const std::string& name, Vec2 at, ShapeKind kind, Vec2 size, Color fill,
                           SceneObject* parent = nullptr) {
        SceneObject& o = t.make(name, parent);
        o.transform().setPosition(Vec3(at));
        auto& r = o.addComponent<SpriteRenderer>();
        r.sprite.shape.kind = kind;
        r.sprite.shape.size = size;
        r.sprite.fill = fill;
        return r;
    }
    RenderSystem& render() { return *t.engine().system<RenderSystem>(); }
    // Reads the picture as last drawn, so a change made since then does not show. The position is
    // cut to whole pixels: (0.6, 0.4) maps to (170.8, 82.8) and reads pixel (170, 82).
    Color at(Vec2 world) {
        const Vec2 p = cam->worldToScreenPoint(world);
        return render().pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Use this for the first probe after a change, and at() for more probes of the same picture.
    Color drawnAt(Vec2 world) {
        render().drawNow();
        return at(world);
    }
};

// Compares red, green and blue only; a difference in alpha passes unnoticed.
void expectNear(Color got, Color want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

Color pngPixel(const std::filesystem::path& file, int x, int y) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) {
        ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
        return {};
    }
    // Whatever format the file has, this one puts the bytes in memory as r, g, b, a. Rows are
    // stepped by pitch, which can be larger than width × 4. The caller must keep x and y inside
    // the image, and the colour is copied before the surface is freed.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    const Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(s);
    return c;
}

} // namespace

TEST(RenderSystem, ScreenshotOfAKnownSceneHasTheExpectedColours) {
    test::TempDir dir;
    const auto png = dir.path() / "known.png";
    {
        test::TestEngine t({"RenderSystem"}, screen(320, 180, {{"--screenshot", png.string()}, {"--at-frame", "2"}}));
        t.engine().loadSceneNow(std::filesystem::path(BONQUIL_TEST_DATA) / "render/known.json");
        t.frames(3);
        EXPECT_TRUE(std::filesystem::exists(png)) << "written in frame 2, before the run ends";
        EXPECT_TRUE(t.engine().quitRequested()) << "headless with no --frames: the shot was the job";
    }
    // 18 pixels a unit, the world's origin at (160, 90).
    struct Probe {
        int x, y;
        Color want;
        const char* what;
    } probes[] = {
        {160, 10, kBackground, "empty sky"},
        {88, 90, kRed, "the crate's centre"},
        {70, 72, kRed, "just inside the crate's top-left corner"},
        {66, 68, kBackground, "just outside it"},
        {232, 90, kBlue, "the ball's centre"},
        {232 + 24, 90, kBlue, "inside the ball's edge"},
        {232 + 21, 90 - 21, kBackground, "beside the ball, inside its box"},
        {5, 176, kGreen, "the ground"},
    };
    // The ball's last probe is 21 pixels off on both axes, which is 29.7 from the centre. It must
    // be background although 24 pixels straight to the right is still blue, which tells a circle
    // from its box. The tolerance of 1 allows for rounding.
    for (const Probe& p : probes)
        expectNear(pngPixel(png, p.x, p.y), p.want, 1, p.what);
}

TEST(RenderSystem, SortingOrderFirstThenSceneOrder) {
    Scene320 s;
    // All four boxes cover the origin, so the pixel there shows which was drawn last. Scene order
    // follows the tree, not creation: high, parent, child, later. The child is made last yet lies
    // under "later" until that one is disabled. Each change below takes the top box away and
    // reveals the next.
    SpriteRenderer& high = s.sprite("high", {}, ShapeKind::Box, {2, 2}, kRed);
    high.sortingOrder = 1;
    SpriteRenderer& parent = s.sprite("parent", {}, ShapeKind::Box, {2, 2}, kGreen);
    SpriteRenderer& later = s.sprite("later", {}, ShapeKind::Box, {2, 2}, kBlue);
    s.sprite("child", {}, ShapeKind::Box, {2, 2}, Color{255, 255, 0, 255}, &parent.gameObject());
    expectNear(s.drawnAt({0, 0}), kRed, 0, "the higher sorting order wins though made first");
    high.sortingOrder = 0;
    expectNear(s.drawnAt({0, 0}), kBlue, 0, "equal orders: the last in scene order is on top");
    later.setEnabled(false);
    expectNear(s.drawnAt({0, 0}), Color{255, 255, 0, 255}, 0, "a child draws after its parent");
    parent.gameObject().setActive(false);
    expectNear(s.drawnAt({0, 0}), kRed, 0, "an inactive object hides its children");
}

TEST(RenderSystem, AFadeTweenShowsThroughTheAlpha) {
    Scene320 s;
    SpriteRenderer& r = s.sprite("ghost", {}, ShapeKind::Circle, {4, 4}, kRed);
    Tweens::fade(r, 0.0f, 1.0f);
    s.t.seconds(0.5f);
    const float a = r.alpha();
    EXPECT_NEAR(a, 0.5f, 0.02f);
    // Ordinary alpha blending over the background: at alpha 0.5, red is 255 × 0.5 + 16 × 0.5 =
    // 135.5, green 16 and blue 24. The tolerance absorbs rounding.
    const Color want{static_cast<std::uint8_t>(255 * a + kBackground.r * (1 - a)),
                     static_cast<std::uint8_t>(kBackground.g * (1 - a)),
                     static_cast<std::uint8_t>(kBackground.b * (1 - a)), 255};
    expectNear(s.drawnAt({0, 0}), want, 3, "half faded");
    s.t.seconds(0.6f);
    expectNear(s.drawnAt({0, 0}), kBackground, 0, "faded out");
}

TEST(RenderSystem, DrawsTheRenderPoseAndHonoursFlips) {
    Scene320 s;
    SpriteRenderer& r = s.sprite("wedge", {}, ShapeKind::Polygon, {2, 2}, kRed);
    // The slanted edge is the line x + y = 0, and the filled side has a negative sum. The point
    // (-0.6, 0.4) gives -0.2 and is inside; (0.6, 0.4) gives 1 and is outside. Flipping x swaps
    // the two.
    r.sprite.shape.points = {{-1, -1}, {1, -1}, {-1, 1}}; // the lower-left half of a square
    s.t.frames(1);
    expectNear(s.drawnAt({-0.6f, 0.4f}), kRed, 0, "inside the wedge");
    expectNear(s.at({0.6f, 0.4f}), kBackground, 0, "outside it");
    r.flipX = true;
    expectNear(s.drawnAt({-0.6f, 0.4f}), kBackground, 0, "mirrored away");
    expectNear(s.at({0.6f, 0.4f}), kRed, 0, "mirrored here");

    // The pose carries the number of the frame it was made for. After one more frame the number no
    // longer matches, and drawing goes back to the transform's own position.
    r.gameObject().transform().setRenderPose({5, 0}, 0, Time::frameCount());
    expectNear(s.drawnAt({5.6f, 0.4f}), kRed, 0, "drawn at the interpolated pose");
    expectNear(s.at({0.6f, 0.4f}), kBackground, 0, "not at the stepped one");
    s.t.frames(1);
    expectNear(s.drawnAt({0.6f, 0.4f}), kRed, 0, "a stale pose is ignored");
}

TEST(RenderSystem, LineInLocalOrWorldSpace) {
    Scene320 s;
    SceneObject& o = s.t.make("line");
    o.transform().setPosition({-3, 2, 0});
    auto& line = o.addComponent<LineRenderer>();
    line.setPositionCount(2);
    line.setPosition(0, {0, 0, 0});
    line.setPosition(1, {2, 0, 0});
    line.setWidth(0.5f);
    line.setColors(kGreen, kGreen);
    expectNear(s.drawnAt({1, 0}), kGreen, 0, "world space: the points as they are");
    expectNear(s.at({-2, 2}), kBackground, 0, "");
    line.useWorldSpace = false;
    // The object is at (-3, 2), so the line now runs from there to (-1, 2), and the probe is its
    // middle.
    expectNear(s.drawnAt({-2, 2}), kGreen, 0, "local space: carried by the object");
    expectNear(s.at({1, 0}), kBackground, 0, "");

    test::LogCapture log;
    // With two positions the valid indices are 0 and 1. A larger one is logged and dropped; it
    // does not lengthen the line.
    line.setPosition(2, {9, 9, 9});
    EXPECT_TRUE(log.contains("position 2 is outside 0..1"));
    EXPECT_EQ(line.positionCount(), 2);
}

TEST(RenderSystem, ParticleBurstPlaysOnEnableAndHangsWhilePaused) {
    Scene320 s;
    SceneObject& o = s.t.make("burst");
    // The burst starts when its object becomes active, so it is kept inactive until the fields are
    // set. Equal start and end values keep colour and size the same at any age, so the pixel check
    // does not depend on timing.
    o.setActive(false);
    auto& burst = o.addComponent<ParticleBurst>();
    burst.count = 30;
    burst.lifetime = 1.0f;
    burst.startColor = burst.endColor = Color{255, 255, 0, 255};
    burst.startSize = burst.endSize = 0.5f;
    burst.speedMin = burst.speedMax = 0; // they stay in a heap at the origin (gravity aside)
    burst.gravityScale = 0;
    EXPECT_FALSE(burst.isPlaying());
    o.setActive(true);
    EXPECT_EQ(burst.aliveCount(), 30);
    expectNear(s.drawnAt({0, 0}), Color{255, 255, 0, 255}, 0, "a particle at the origin");
    // Two seconds is twice the lifetime, but at scale 0 no scaled time passes and no particle
    // ages. The scale has to go back to 1 before the wait that should end them.
    Time::setTimeScale(0);
    s.t.seconds(2);
    EXPECT_EQ(burst.aliveCount(), 30) << "particles live on scaled time";
    Time::setTimeScale(1);
    s.t.seconds(1.05f);
    EXPECT_FALSE(burst.isPlaying());
    expectNear(s.drawnAt({0, 0}), kBackground, 0, "all gone");
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(burst.aliveCount(), 30) << "deactivating and activating restarts it";
}

TEST(RenderSystem, WindowedRunWritesTheLastFrameAtTheEnd) {
    // The offscreen video driver stands in for a display here.
    test::TempDir dir;
    const auto png = dir.path() / "window.png";
    {
        // No frame is named for the shot, so it is left to the end of the run: the file is missing
        // at the end of this block and present once the engine has been destroyed.
        EngineConfig c = screen(200, 100, {{"--screenshot", png.string()}});
        c.headless = false;
        c.virtualClock = true;
        c.allSystems = false;
        c.systems = {"InputSystem", "RenderSystem"};
        c.dataDir = dir.path() / "data";
        Engine engine(c);
        ASSERT_FALSE(engine.quitRequested()) << "the window opened";
        SceneObject& cam = engine.activeScene().createObject("cam");
        cam.addComponent<Camera>().backgroundColor = kBackground;
        SceneObject& box = engine.activeScene().createObject("box");
        auto& r = box.addComponent<SpriteRenderer>();
        r.sprite.fill = kGreen;
        for (int i = 0; i < 3; ++i)
            engine.frame();
        // At 10 pixels a unit with the origin at x = 100, the box's centre moves to pixel 70. An
        // image kept from the last frame would still show it at 100.
        box.transform().setPosition({-3, 0, 0}); // moved after the last drawn frame: the shot must see it
        EXPECT_FALSE(std::filesystem::exists(png));
    }
    ASSERT_TRUE(std::filesystem::exists(png));
    // 10 pixels a unit at 100 high; the box spans x -4..-2, so pixels 60..80.
    expectNear(pngPixel(png, 70, 50), kGreen, 0, "the box where it ended");
    expectNear(pngPixel(png, 100, 50), kBackground, 0, "not where it was drawn before");
}

} // namespace bq
