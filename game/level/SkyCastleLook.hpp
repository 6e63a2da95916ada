#pragma once
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"

namespace bq {

/// The sky castle's look, chosen by the map's `stage` (2) so that no object of a map names it:
/// reshapes the Level object's backdrop into a bright sky over a sea of clouds with distant spires,
/// and dresses every earth-and-grass piece of the map as the castle's masonry (`CastleMasonry`):
/// walls as towers, thin ground as wooden bridges, the rest as cut stone and battlements.
/// It sits beside `StageLook` on the Level object and runs after it.
class SkyCastleLook : public Component {
public:
    int stage = 1; // the map's stage; this look is stage 2's
    Color skyTop{52, 140, 255, 255}, skyBottom{236, 248, 255, 255}, sun{255, 255, 246, 255};
    Color clouds{255, 255, 255, 255}, spires{168, 196, 236, 255};
    Color cloudSea{246, 251, 255, 255}, cloudSeaDeep{184, 212, 246, 255};
    Color cloudBank{226, 238, 252, 255}, cloudNear{250, 252, 255, 255}, cloudFront{240, 246, 255, 255};
    // The masonry's recipe, handed to each piece.
    std::vector<Color> blocks;
    Color mortar{98, 100, 116, 255}, deep{52, 58, 84, 255}, capstone{222, 216, 198, 255}, parapet{150, 154, 170, 255};
    Color moss{112, 170, 70, 255}, mossShade{62, 116, 50, 255};
    Color wood{170, 114, 64, 255}, woodShade{106, 66, 36, 255}, rope{226, 202, 148, 255};
    float width = 100; // world units the backdrop spans

    /// Whether this look is the one a map of `stage` gets.
    [[nodiscard]] static bool dresses(int stage) { return stage == 2; }

    void awake() override;

private:
    void reshapeBackdrop();
    void dressGround();
};

} // namespace bq
