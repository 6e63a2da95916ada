#pragma once
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Handle.hpp"
#include "platform/render/Renderer.hpp"

namespace bq {

class Decor;
class SpriteRenderer;

/// Moonlight on the full moon's pieces: a pale rim along the top edge of every piece tagged
/// "ground" (on its grass where it has some), following it as it moves, rotates or fades; and the
/// soft light round each lantern and glowing mushroom, breathing slowly. The pieces are gathered
/// when it starts, and each frame adds two triangles a piece in view.
class MoonlitEdges : public Renderer {
public:
    Color rim{214, 226, 255, 200};
    float thickness = 0.09f; // world units the rim reaches down from the edge
    Color lampLight{255, 200, 110, 70};
    Color mushroomLight{110, 255, 220, 60};
    float glowRadius = 1.1f; // world units at a size of 1

    void start() override;
    void draw(DrawList& list) override;

private:
    std::vector<Handle<SpriteRenderer>> tops_;
    std::vector<Handle<Decor>> lights_;
};

} // namespace bq
