#pragma once
#include <string>

#include "game/level/CastleDecor.hpp"
#include "game/level/TrianglePicture.hpp"
#include "platform/core/Color.hpp"
#include "platform/render/Renderer.hpp"

namespace bq {

/// A piece of scenery a designer places on a map: "bush", "flower", "mushroom", "rock", "tree" or
/// "sign" in the forest; "banner", "torch", "shield", "window", "statue" or "flowerpot" in the sky
/// castle (`CastleDecor`: cloth is `cap`, trim `heart` and pole `bark`); "lantern", "pine", "glowmushroom",
/// "fence", "signpost" or "owl" under the full moon (`NightDecor`), standing on its point and `size` world
/// units tall or so. It has no collider, so it never touches play; the same seed (0: from its place) gives
/// it the same shape on every run.
class Decor : public Renderer {
public:
    std::string kind = "bush";
    float size = 1; // world units
    bool flip = false;
    int seed = 0;
    Color leaf{86, 170, 72, 255}, leafShade{40, 112, 52, 255}, bark{110, 70, 40, 255}, petal{255, 120, 150, 255},
        heart{255, 214, 80, 255}, cap{220, 60, 50, 255}, stone{150, 142, 130, 255}, plank{200, 146, 90, 255};

    [[nodiscard]] static bool knownKind(const std::string& kind);

    void start() override;
    void draw(DrawList& list) override;

private:
    void bake();
    TrianglePicture doodle_;
    CastleDecor castle_;
    float reach_ = 1;
};

} // namespace bq
