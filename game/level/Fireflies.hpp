#pragma once
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/render/Renderer.hpp"

namespace bq {

/// Fireflies over the full moon's course: `count` specks of light, each drifting in a small loop
/// above a ground piece's top and glowing on and off. Where they hover is chosen once, when it
/// starts, from the pieces tagged "ground"; they only draw and never touch play.
class Fireflies : public Renderer {
public:
    int count = 18;
    Color light{226, 255, 140, 230}, halo{200, 255, 120, 60};
    float height = 2.5f; // world units above a top that they may hover, at most
    int seed = 84;

    void start() override;
    void draw(DrawList& list) override;

private:
    struct Fly {
        Vec2 home;
        float pace, phase;
    };
    std::vector<Fly> flies_;
};

} // namespace bq
