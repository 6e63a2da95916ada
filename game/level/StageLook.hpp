#pragma once
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"

namespace bq {

/// The stage's backdrop: paints the Level object's children in the palette of `stage` and shapes
/// them: "Sky", "Sun", "Mountains" far away, the "Sea" that runs on past the island, "FarHills"
/// (islands with tree silhouettes, dipping into the sea), "NearHills" and "Foliage" in front of the
/// ground's lower edge. Cloud pieces are authored; "Clouds" children take the cloud colour. The
/// "FullMoon" child (`FullMoonLook` and its drawn layers) is active on stage 3 only.
class StageLook : public Component {
public:
    int stage = 1; // 1 forest island, 2 sky castle, 3 full moon
    // One entry per stage.
    std::vector<Color> skyTop, skyBottom, farHills, nearHills;
    std::vector<Color> sun, mountains, sea, seaDeep, foliage, clouds;
    float width = 240;      // world units the hills span
    float baseline = -2;    // world y of the hills' mean top edge
    float seaLevel = -1.6f; // world y of the sea's top, in the hills' frame

    void awake() override;
};

} // namespace bq
