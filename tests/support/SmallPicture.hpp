// A small picture of a scene drawn headless, read back point by point in world units.
#pragma once

#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "support/TestEngine.hpp"

namespace bq::test {

inline constexpr Color kPictureSky{16, 32, 48, 255};

/// 320x180 with a camera of size 5: 18 pixels a unit, the origin at the middle, over a plain sky.
struct SmallPicture {
    TestEngine t{{"RenderSystem"}, [] {
                     EngineConfig c;
                     c.width = 320;
                     c.height = 180;
                     return c;
                 }()};
    SmallPicture() {
        SceneObject& c = t.make("Main Camera");
        c.setTag("MainCamera");
        c.transform().setPosition({0, 0, -10});
        c.addComponent<Camera>().backgroundColor = kPictureSky;
    }
    void draw() { t.engine().system<RenderSystem>()->drawNow(); }
    /// The pixel drawn at world point `p` by the last `draw()`.
    Color at(Vec2 p) {
        const Vec2 s = Camera::main()->worldToScreenPoint(p);
        return t.engine().system<RenderSystem>()->pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

} // namespace bq::test
