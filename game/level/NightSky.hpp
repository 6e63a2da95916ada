#pragma once
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/render/Renderer.hpp"

namespace bq {

/// The stars of the full moon's sky: `count` small four-pointed stars scattered over `area`
/// (world units, centred on the object, which a `Parallax` keeps near the screen), each twinkling
/// at its own pace; a wide, faint glow round the moon (`moon`, the object's local point) behind
/// them. Laid out once from `seed`, so every run shows the same sky.
class NightSky : public Renderer {
public:
    int count = 120;
    Vec2 area{70, 16};
    Vec2 moon{5, 3.3f};
    float moonGlow = 3.4f; // world units of the glow's radius
    Color star{238, 240, 255, 255}, glow{190, 200, 255, 46};
    int seed = 57;

    void start() override;
    void draw(DrawList& list) override;

private:
    struct Star {
        Vec2 at;
        float size, pace, phase;
    };
    std::vector<Star> stars_;
};

} // namespace bq
