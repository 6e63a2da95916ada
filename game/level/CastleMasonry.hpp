#pragma once
#include <string>
#include <vector>

#include "game/level/TrianglePicture.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/render/Renderer.hpp"

namespace bq {

/// Dresses a ground piece of the sky castle: "stone" as courses of cut blocks under a capstone,
/// with a parapet of battlements behind its top edge and moss in the joints; "plank" as a wooden
/// bridge deck with posts and a rope; "tower" as a round tower's masonry with ring courses and
/// arrow slits. Laid out once from a fixed seed; it only draws and never touches play.
class CastleMasonry : public Renderer {
public:
    std::string kind = "stone";
    std::vector<Color> blocks{{184, 178, 164, 255}, {166, 162, 152, 255}, {198, 190, 174, 255}, {154, 152, 148, 255}};
    Color deep{40, 44, 60, 255}; // what blocks darken towards with depth and round a tower
    Color capstone{214, 208, 192, 255}, parapet{150, 150, 160, 255};
    Color moss{104, 160, 64, 255}, mossShade{58, 108, 46, 255};
    Color wood{168, 112, 62, 255}, woodShade{104, 64, 34, 255}, rope{222, 196, 140, 255};
    Color slit{30, 32, 48, 255};
    float course = 0.5f;       // world units, a course of blocks' height
    float mossDensity = 0.35f; // moss patches per world unit of joint
    int seed = 0;              // 0: from the piece's place

    /// The kind a piece of this size wants: walls are towers, thin ground a bridge, the rest stone.
    [[nodiscard]] static const char* kindFor(Vec2 size, bool wall);

    void start() override;
    void draw(DrawList& list) override;

private:
    struct Sketch;
    /// The triangles near one place, drawn only when that place may show.
    struct Cell {
        Vec2 centre;
        float reach = 0; // world units from the centre, along x or y, that its triangles span
        TrianglePicture picture;
    };
    void bake();
    void stone(Sketch& sk, float left, float right, float top, float bottom, bool round, struct Dice& dice);
    void bridge(Sketch& sk, float left, float right, float top, float bottom, struct Dice& dice);
    void tower(Sketch& sk, float left, float right, float top, float bottom, struct Dice& dice);

    Vec2 size_{0, 0};
    std::vector<Cell> cells_;
};

} // namespace bq
