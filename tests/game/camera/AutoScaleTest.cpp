/*
 * Checks, on a 4:3 and a wider screen, the camera zoom AutoScale picks and the factors it gives to
 * its three lists of objects.
 */
#include <gtest/gtest.h>

#include "game/camera/AutoScale.hpp"
#include "platform/render/Camera.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// h is the height over 1535, w the width over 2048 and m the larger of the two. On 2400 x 1080, h
// is about 0.70 and w about 1.17, so m takes w; on 2048 x 1536, w is 1 and h just above it, so m
// takes h.
struct Screen {
    int width, height;
    float h, w, m, size;
};

class AutoScaleScreens : public testing::TestWithParam<Screen> {};

TEST_P(AutoScaleScreens, FitsTheZoomAndTheListedScales) {
    const Screen& sc = GetParam();
    EngineConfig config;
    config.width = sc.width;
    config.height = sc.height;
    test::TestEngine t({}, config);
    SceneObject& cam = t.make("Main Camera");
    Camera& camera = cam.addComponent<Camera>();
    SceneObject &both = t.make("Both"), &wide = t.make("Wide"), &tall = t.make("Tall");
    AutoScale& fit = cam.addComponent<AutoScale>();
    fit.cam = camera;
    fit.toScale = {both};
    fit.toScaleW = {wide};
    fit.toScaleH = {tall};
    t.frames(1);
    EXPECT_FLOAT_EQ(camera.orthographicSize, sc.size);
    EXPECT_FLOAT_EQ(both.transform().localScale().x, sc.m);
    EXPECT_FLOAT_EQ(wide.transform().localScale().y, sc.w);
    EXPECT_FLOAT_EQ(tall.transform().localScale().z, sc.h);
}

INSTANTIATE_TEST_SUITE_P(AutoScale, AutoScaleScreens,
                         testing::Values(Screen{2048, 1536, 1536.0f / 1535, 1, 1536.0f / 1535, 8.56f},
                                         Screen{2400, 1080, 1080.0f / 1535, 2400.0f / 2048, 2400.0f / 2048, 5.5f}));

} // namespace
} // namespace bq
