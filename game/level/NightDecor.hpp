#pragma once
#include <string>

#include "game/common/Dice.hpp"
#include "game/level/TrianglePicture.hpp"

namespace bq {

class Decor;

/// The full moon's scenery, drawn into a `Decor`'s picture in the Decor's own colours: "lantern"
/// (a post with a lamp of `heart` light), "pine" (stacked boughs of `leaf` and `leafShade`),
/// "glowmushroom" (a cluster of small `cap` mushrooms that glow), "fence" (a rail section of
/// `plank`), "signpost" (boards pointing both ways) and "owl" (a round friendly owl with big eyes).
/// The lamp's and the mushrooms' light is added by the stage's look, not here.
class NightDecor {
public:
    [[nodiscard]] static bool knows(const std::string& kind);
    /// Whether the kind gives off light of its own (`heart` for a lantern, `cap` for mushrooms).
    [[nodiscard]] static bool glows(const std::string& kind);
    /// Where a glowing kind's light sits above its point, in sizes (world units at size 1).
    [[nodiscard]] static float glowHeight(const std::string& kind);

    /// Lays the kind out into `picture`, standing on the origin; returns how far it reaches from
    /// its point, in world units. `scale` is the Decor's size, `flip` -1 mirrors it.
    static float bake(const Decor& decor, TrianglePicture& picture, Dice& dice, float scale, float flip);
};

} // namespace bq
