#pragma once
#include <string>

#include "platform/ui/Graphic.hpp"

namespace bq {

/// The game's name lettered as a logo: chunky gold block letters with a bark outline and a drop
/// shadow, set on a gentle arch, the O drawn as the orange ball. Letters it has no shape for are
/// left as a gap.
class TitleLogo : public Graphic {
public:
    std::string text = "BONQUIL";

    void drawGraphic(const UiDrawContext& ctx, const UiRect& screen, float groupAlpha) override;
    /// A letter's rows of cells, '#' filled, top row first; empty when it has no shape.
    [[nodiscard]] static const char* const* glyph(char letter);
};

} // namespace bq
