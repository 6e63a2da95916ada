/*
 * Checks the mapping between screen pixels and world units, and which camera counts as the main
 * one. The screen size comes from the engine's config and the scale from orthographicSize, which
 * is half the height of the view in world units. The tests convert points in one direction and
 * back, or compare them with positions worked out by hand. Screen y grows downwards and world y
 * upwards, so vertical signs flip between the two.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

struct Shape {
    int width, height;
    Vec3 position;
    float size, degrees;
};

// The engine is returned straight from its constructor expression, so it is built in the caller's
// variable without a copy or a move.
test::TestEngine engineOfSize(int w, int h) {
    EngineConfig config;
    config.width = w;
    config.height = h;
    return test::TestEngine({}, config);
}

} // namespace

TEST(Camera, ScreenAndWorldRoundTripOnEveryScreenShape) {
    const Shape shapes[] = {
        {1280, 720, {0, 0, -10}, 5, 0},         {720, 1280, {3, -2, -10}, 8.56f, 0},
        {1024, 768, {-40, 7, -10}, 5.5f, 0},    {800, 800, {1.5f, 2.5f, -10}, 2, 30},
        {2400, 1080, {0, 100, -10}, 5.5f, -90},
    };
    for (const Shape& s : shapes) {
        EngineConfig config;
        config.width = s.width;
        config.height = s.height;
        test::TestEngine t({}, config);
        SceneObject& o = t.make("cam");
        o.transform().setPosition(s.position);
        o.transform().setRotation(s.degrees);
        auto& cam = o.addComponent<Camera>();
        cam.orthographicSize = s.size;
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " size " << s.size);

        // Two opposite corners and an off-centre point, so that a swapped axis or a wrong origin
        // cannot cancel out.
        for (Vec2 px : {Vec2{0, 0}, Vec2{17, 300}, Vec2{static_cast<float>(s.width), static_cast<float>(s.height)}}) {
            const Vec3 w = cam.screenToWorldPoint(Vec3(px, 10));
            // Every camera here stands at z -10, so a distance of 10 lands on z 0.
            EXPECT_NEAR(w.z, s.position.z + 10, 1e-4f) << "screen z is the distance in front of the camera";
            const Vec3 back = cam.worldToScreenPoint(w);
            EXPECT_NEAR(back.x, px.x, 1e-2f);
            EXPECT_NEAR(back.y, px.y, 1e-2f);
            EXPECT_NEAR(back.z, 10, 1e-4f);
        }
        // The view is 2 × size tall whatever the screen's shape, and the centre is the camera.
        const Vec2 centre = cam.screenToWorldPoint(Vec2{s.width * 0.5f, s.height * 0.5f});
        EXPECT_NEAR(centre.x, s.position.x, 1e-3f);
        EXPECT_NEAR(centre.y, s.position.y, 1e-3f);
        // The length of the edge is measured, not a difference in y, because a rotated camera's
        // edges do not lie along the world axes.
        const float tall =
            (cam.screenToWorldPoint(Vec2{0, 0}) - cam.screenToWorldPoint(Vec2{0, float(s.height)})).length();
        EXPECT_NEAR(tall, 2 * s.size, 1e-3f);
        const float wide =
            (cam.screenToWorldPoint(Vec2{0, 0}) - cam.screenToWorldPoint(Vec2{float(s.width), 0})).length();
        // Size 5 at 1280 x 720 gives 2 * 5 * 1280 / 720, about 17.78 units. The product is a float
        // before the division, so nothing is cut to a whole number.
        EXPECT_NEAR(wide, 2 * s.size * s.width / s.height, 1e-3f);
    }
}

TEST(Camera, ScreenOriginIsTopLeftAndWorldYPointsUp) {
    test::TestEngine t = engineOfSize(1280, 720);
    SceneObject& o = t.make("cam");
    o.transform().setPosition({10, 0, -10});
    auto& cam = o.addComponent<Camera>(); // size 5: 72 pixels a unit at 720 high
    const Vec2 topLeft = cam.screenToWorldPoint(Vec2{0, 0});
    // Half the width is 5 * 16 / 9, about 8.89, so the left edge lies near x 1.11.
    EXPECT_NEAR(topLeft.x, 10 - 5 * 16.0f / 9.0f, 1e-4f);
    EXPECT_NEAR(topLeft.y, 5, 1e-4f);
    // One unit right of the camera and one up: 72 pixels right of the centre at 640, and 72 above
    // the centre at 360.
    const Vec2 px = cam.worldToScreenPoint(Vec2{11, 1});
    EXPECT_NEAR(px.x, 640 + 72, 1e-3f);
    EXPECT_NEAR(px.y, 360 - 72, 1e-3f);
}

TEST(Camera, ADrawOffsetMovesThePictureButNotTheView) {
    test::TestEngine t = engineOfSize(1280, 720);
    SceneObject& o = t.make("cam");
    o.transform().setPosition({10, 0, -10});
    auto& cam = o.addComponent<Camera>();
    // The point is drawn at 712, 288 first, and at 716, 285 once the offset is set.
    const Vec2 before = cam.worldToPixels().apply({11, 1});
    cam.drawOffset = {4, -3};
    const Vec2 drawn = cam.worldToPixels().apply({11, 1});
    EXPECT_NEAR(drawn.x, before.x + 4, 1e-3f);
    EXPECT_NEAR(drawn.y, before.y - 3, 1e-3f);
    // Touches still land where they did: aiming goes through the camera, not the picture.
    const Vec2 px = cam.worldToScreenPoint(Vec2{11, 1});
    EXPECT_NEAR(px.x, before.x, 1e-3f);
    EXPECT_NEAR(px.y, before.y, 1e-3f);
    EXPECT_NEAR(cam.screenToWorldPoint(px).x, 11, 1e-4f);
}

TEST(Camera, ViewportRectNarrowsTheView) {
    test::TestEngine t = engineOfSize(1000, 500);
    auto& cam = t.make("cam").addComponent<Camera>();
    cam.rect = {0.5f, 0, 0.5f, 1}; // the right half
    const Vec2 centre = cam.worldToScreenPoint(Vec2{0, 0});
    // The right half starts at pixel 500 and is 500 wide, so its centre is at 750. At 500 high its
    // aspect is 1, not the screen's 2.
    EXPECT_NEAR(centre.x, 750, 1e-3f);
    EXPECT_NEAR(centre.y, 250, 1e-3f);
    EXPECT_NEAR(cam.aspect(), 1.0f, 1e-5f);
}

TEST(Camera, MainIsTheTaggedCameraElseTheFirst) {
    test::TestEngine t;
    EXPECT_EQ(Camera::main(), nullptr);
    auto& first = t.make("a").addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &first);
    SceneObject& tagged = t.make("Main Camera");
    tagged.setTag("MainCamera");
    auto& main = tagged.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &main);
    // A tagged camera on an inactive object is passed over, so main() goes back to the untagged
    // one.
    tagged.setActive(false);
    EXPECT_EQ(Camera::main(), &first);
}

} // namespace bq
