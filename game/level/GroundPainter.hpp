#pragma once
#include <vector>

#include "game/level/TrianglePicture.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/render/Renderer.hpp"

namespace bq {

/// Dresses a ground piece as earth and rock: wavy strata that darken with depth, pebbles and roots,
/// grass tufts on its top edge and hanging over it. Everything is laid out once from a fixed seed,
/// so a piece looks the same on every run; it only draws and never touches play.
class GroundPainter : public Renderer {
public:
    std::vector<Color> strata;   // from the top down, repeating with depth
    Color deep{30, 18, 10, 255}; // what the strata darken towards
    float bandHeight = 1.4f;     // world units, each stratum's mean height
    float darkening = 0.09f;     // 0..1 towards `deep` per stratum down
    std::vector<Color> pebbles;
    float pebbleDensity = 0.35f; // pebbles per square world unit
    Color root{74, 44, 23, 255};
    float rootDensity = 0.6f; // roots per world unit of top edge
    Color tuft{142, 228, 95, 255}, tuftShade{47, 122, 48, 255};
    float tuftDensity = 3.0f; // blades per world unit of top edge; 0 for bare rock
    float grassHeight = 0.45f;
    int seed = 0; // 0: from the piece's place, so each piece differs yet every run matches

    void start() override;
    void draw(DrawList& list) override;

private:
    struct Band {
        std::vector<Vec2> top; // its upper edge, left to right; the next band's is its lower
        Color upper, lower;
    };
    void bake();

    Vec2 size_{0, 0};
    std::vector<Band> bands_;
    TrianglePicture bits_; // pebbles, roots and tufts, in drawing order
    std::vector<Vec2> pixels_;
};

} // namespace bq
