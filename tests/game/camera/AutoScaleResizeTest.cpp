/*
 * Resizes the screen of a running engine and checks that AutoScale fits the camera's zoom and the
 * listed objects again within one frame. The first frame at 1920x1080 sets the starting fit, and
 * the same engine then goes through the sizes in turn, so each result has to replace the one
 * before.
 */
#include <gtest/gtest.h>

#include "game/camera/AutoScale.hpp"
#include "platform/render/Camera.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// A window dragged to another size or aspect keeps the framing rule the game started with.
TEST(AutoScale, RefitsTheZoomAndScalesWhenTheWindowIsResized) {
    EngineConfig config;
    config.width = 1920;
    config.height = 1080;
    test::TestEngine t({}, config);
    SceneObject& cam = t.make("Main Camera");
    Camera& camera = cam.addComponent<Camera>();
    SceneObject& both = t.make("Both");
    AutoScale& fit = cam.addComponent<AutoScale>();
    fit.cam = camera;
    fit.toScale = {both};
    t.frames(1);
    EXPECT_FLOAT_EQ(camera.orthographicSize, AutoScale::kWideSize);

    struct Size {
        int width, height;
        float orthographicSize;
    };
    // Wide and narrow alternate, so the zoom must change at each step: 800x600 (1.33) and
    // 1000x1600 (0.63) are narrow, 2560x1440 (1.78) and 3840x1600 (2.4) wide.
    for (const Size& s : {Size{800, 600, AutoScale::kNarrowSize}, Size{2560, 1440, AutoScale::kWideSize},
                          Size{1000, 1600, AutoScale::kNarrowSize}, Size{3840, 1600, AutoScale::kWideSize}}) {
        t.engine().setScreenSize(s.width, s.height);
        t.frames(1);
        EXPECT_FLOAT_EQ(camera.orthographicSize, s.orthographicSize) << s.width << "x" << s.height;
        // The larger of the two ratios, so a scaled object covers the screen in both directions.
        const float m = std::max(s.width / AutoScale::kReferenceWidth, s.height / AutoScale::kReferenceHeight);
        EXPECT_FLOAT_EQ(both.transform().localScale().x, m) << s.width << "x" << s.height;
        // The camera's view takes the screen's aspect: nothing is stretched.
        EXPECT_FLOAT_EQ(camera.pixelWidth() / camera.pixelHeight(), static_cast<float>(s.width) / s.height);
    }
}

} // namespace
} // namespace bq
