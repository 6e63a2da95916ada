/*
 * Checks that the two ways SoftwareSurface can draw, direct stores and SDL's triangles, give
 * nearly the same picture. Each test sets up a scene, then compareBothPaths draws it once each way
 * and counts the pixels that disagree. One test uses a whole level, the other single large shapes
 * that are turned, flipped or see-through. The choice of path is a static switch, so it must be
 * back on when a comparison ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SoftwareSurface.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

EngineConfig screen(int w, int h) {
    EngineConfig c;
    c.width = w;
    c.height = h;
    return c;
}

/// Draws the engine's current state twice, through direct stores and through SDL's triangles,
/// and counts the pixels that differ by more than `tolerance` in any channel.
struct Comparison {
    long differing = 0, total = 0;
    int worst = 0;
};
// No frame runs between the two draws, so both show the same moment of the scene. The first
// picture is copied out before the second draw, because pixel() is then used to read the second
// one.
Comparison compareBothPaths(RenderSystem& render, int w, int h, int tolerance) {
    std::vector<Color> direct(static_cast<std::size_t>(w) * h);
    render.drawNow();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            direct[static_cast<std::size_t>(y) * w + x] = render.pixel(x, y);
    SoftwareSurface::setDirectStores(false);
    render.drawNow();
    // The switch outlives this call: left off, the next comparison would set triangles against
    // triangles and pass whatever the direct stores did.
    SoftwareSurface::setDirectStores(true);
    Comparison c;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color a = direct[static_cast<std::size_t>(y) * w + x], b = render.pixel(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            c.worst = std::max(c.worst, d);
            // The bound is inclusive: with a tolerance of 2, a channel that is off by 2 still
            // agrees and one that is off by 3 counts the pixel once.
            c.differing += d > tolerance;
            ++c.total;
        }
    return c;
}

} // namespace

TEST(SoftwareSurface, ALevelLooksAsSDLsTrianglesDrawIt) {
    constexpr int w = 640, h = 360;
    test::TestEngine t(
        {"InputSystem", "PhysicsSystem", "AnimSystem", "AudioSystem", "UiSystem", "LocaleSystem", "RenderSystem"},
        screen(w, h));
    t.engine().loadSceneNow(std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "levels/level03.tmj");
    t.frames(30);
    // At 640 by 360 there are 230400 pixels, so the limit of 0.005 means fewer than 1152 may
    // differ.
    const Comparison c = compareBothPaths(*t.engine().system<RenderSystem>(), w, h, 2);
    // Shapes' edges may round to the neighbouring pixel; gradients agree to a step of colour.
    EXPECT_LT(static_cast<double>(c.differing) / static_cast<double>(c.total), 0.005)
        << c.differing << " of " << c.total << " pixels differ, by up to " << c.worst;
}

TEST(SoftwareSurface, LargePlainShapesMatchAtAnyTurnAndFlip) {
    constexpr int w = 320, h = 180;
    test::TestEngine t({"RenderSystem"}, screen(w, h));
    SceneObject& cam = t.make("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>().backgroundColor = {60, 120, 200, 255};
    struct Case {
        ShapeKind kind;
        GradientKind gradient;
        float degrees;
        bool flipY;
        std::uint8_t alpha = 255; // the fill's; see-through ones blend over the background
    };
    const Case cases[] = {
        {ShapeKind::Box, GradientKind::Vertical, 0, false},       {ShapeKind::Box, GradientKind::Vertical, 0, true},
        {ShapeKind::Box, GradientKind::Vertical, 30, false},      {ShapeKind::Circle, GradientKind::None, 0, false},
        {ShapeKind::RoundedBox, GradientKind::None, 47, true},    {ShapeKind::Polygon, GradientKind::None, 12, false},
        {ShapeKind::Box, GradientKind::Vertical, 0, false, 150},  {ShapeKind::Circle, GradientKind::None, 0, false, 90},
        {ShapeKind::Polygon, GradientKind::None, 12, false, 200},
    };
    for (const Case& k : cases) {
        SceneObject& o = t.make("shape");
        o.transform().setRotation(k.degrees);
        auto& r = o.addComponent<SpriteRenderer>();
        r.sprite.shape.kind = k.kind;
        r.sprite.shape.size = {6, 4};
        // The corner at {1, 0} is dented inwards, so the polygon is concave and a fill that
        // assumed a convex outline would show up.
        if (k.kind == ShapeKind::Polygon) r.sprite.shape.points = {{-4, -3}, {4, -2}, {1, 0}, {3, 3}, {-2, 2}};
        r.sprite.shape.gradient = k.gradient;
        r.sprite.fill = {200, 40, 90, k.alpha};
        // For a see-through fill the gradient ends at alpha 0, so the box with alpha 150 also
        // tests blending that changes along the gradient. Opaque cases keep 255 at both ends.
        r.sprite.gradientColor = {20, 220, 160, k.alpha == 255 ? k.alpha : std::uint8_t{0}};
        r.flipY = k.flipY;
        const Comparison c = compareBothPaths(*t.engine().system<RenderSystem>(), w, h, 2);
        EXPECT_LT(static_cast<double>(c.differing) / static_cast<double>(c.total), 0.01)
            << "shape " << static_cast<int>(k.kind) << " at " << k.degrees << " degrees: " << c.differing
            << " pixels differ, by up to " << c.worst;
        // Each case compares one shape alone, so the old one is destroyed and a frame is run
        // before the next is made.
        o.destroy();
        t.frames(1);
    }
}

} // namespace bq
