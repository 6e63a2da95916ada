#pragma once
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"

namespace bq {

/// The stage's backdrop: paints the sky and the two hill ranges of the Level object's children
/// ("Sky", "FarHills", "NearHills") in the palette of `stage`, and shapes the hills.
class StageLook : public Component {
public:
    int stage = 1; // 1 forest island, 2 sky castle, 3 full moon
    // One entry per stage.
    std::vector<Color> skyTop, skyBottom, farHills, nearHills;
    float width = 240;   // world units the hills span
    float baseline = -2; // world y of the hills' mean top edge

    void awake() override;
};

} // namespace bq
