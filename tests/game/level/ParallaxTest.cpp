#include <gtest/gtest.h>

#include "game/level/Parallax.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Camera.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// Layers follow the camera by their factor; a band along the bottom of the view keeps its place on
// the screen whether the view is wide (a small orthographic size) or tall.
TEST(Parallax, LayersFollowByTheirFactorAndABottomBandHugsTheViewsEdge) {
    test::TestEngine t;
    SceneObject& c = t.make("Main Camera");
    c.setTag("MainCamera");
    c.transform().setPosition({0, 0, -10});
    Camera& cam = c.addComponent<Camera>();

    SceneObject& far = t.make("far");
    far.transform().setPosition({1, 2, 0});
    far.addComponent<Parallax>().factor = {0.5f, 0.25f};
    SceneObject& band = t.make("band");
    band.transform().setPosition({3, 0.5f, 0});
    auto& b = band.addComponent<Parallax>();
    b.factor = {0, 1};
    b.alongViewBottom = true;
    t.frames(1);

    for (float size : {5.5f, 8.56f}) {
        SCOPED_TRACE(size);
        cam.orthographicSize = size;
        c.transform().setPosition({10, 4, -10});
        t.frames(1);
        EXPECT_NEAR(far.transform().position().x, 1 + 5.0f, 1e-4f);
        EXPECT_NEAR(far.transform().position().y, 2 + 1.0f, 1e-4f);
        EXPECT_NEAR(band.transform().position().x, 3, 1e-4f);
        EXPECT_NEAR(band.transform().position().y, 4 - size + 0.5f, 1e-4f);
    }
}

} // namespace
} // namespace bq
