#pragma once
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"

namespace bq {

/// The full moon's night, laid over a level when its `StageLook` says stage 3: recolours the ground
/// pieces, the walls, their grass and the `Decor` from this recipe before they bake their pictures,
/// and leaves the drawn layers (stars, fireflies, moonlit rims) to the renderers on its children.
/// It runs once, when it awakes; nothing of play is touched.
class FullMoonLook : public Component {
public:
    // Ground pieces (a rounded box of earth under its grass).
    std::vector<Color> earthStrata;
    Color earthDeep{14, 12, 34, 255};
    Color earthFill{70, 60, 118, 255}, earthShade{24, 20, 52, 255}, earthOutline{30, 26, 66, 255};
    std::vector<Color> earthPebbles;
    Color root{40, 32, 74, 255};
    // Walls (a plain box of rock).
    std::vector<Color> rockStrata;
    Color rockDeep{16, 16, 36, 255}, rockFill{60, 62, 104, 255};
    std::vector<Color> rockPebbles;
    // The grass on top of both, and its tufts.
    Color grassFill{74, 128, 140, 255}, grassShade{34, 70, 96, 255}, grassOutline{26, 52, 80, 255};
    Color tuft{120, 188, 196, 255}, tuftShade{36, 76, 100, 255};
    // Scenery: given to every `Decor` field of the same name.
    Color leaf{58, 92, 120, 255}, leafShade{28, 46, 78, 255}, bark{58, 46, 70, 255}, petal{196, 160, 230, 255},
        heart{255, 214, 120, 255}, cap{110, 236, 214, 255}, stone{104, 110, 150, 255}, plank{132, 110, 150, 255};

    void awake() override;
};

} // namespace bq
