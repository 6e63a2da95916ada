#pragma once
#include <string>

#include "platform/ui/Graphic.hpp"

namespace bq {

/// Where text sits in its rect: vertical then horizontal, as authored ("MiddleCenter").
enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A text label in DejaVu Sans (or the configured font). Size is in canvas units, so text scales
/// with the canvas; with `wrap` lines break at the rect's width. Labels do not block raycasts
/// unless asked, so a label on a button leaves the press to the button.
class Text : public Graphic {
public:
    Text() {
        color = {0, 0, 0, 255};
        raycastTarget = false;
    }

    std::string text;
    float fontSize = 32;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    /// Shrinks the size, down to `minFontSize` but never below `kReadableSize`, until the text fits
    /// its rect: translations run longer. Text that still does not fit wraps onto more lines.
    bool bestFit = false;
    float minFontSize = 12;
    /// The smallest size, in canvas units, that best fit shrinks a label to (16 pixels on a 720-line screen).
    static constexpr float kReadableSize = 24;

    /// The pixel size the label was last drawn at (0 before its first draw).
    [[nodiscard]] int drawnPixels() const { return drawnPixels_; }

    [[nodiscard]] const std::string& getText() const { return text; }
    void setText(std::string value) { text = std::move(value); }

    void drawGraphic(const UiDrawContext& ctx, const UiRect& screen, float groupAlpha) override;

private:
    // The fitted pixel size, kept until the text, the rect or the size it starts from changes.
    std::string fitText_;
    int fitFrom_ = 0, fitWidth_ = -1, fitHeight_ = -1, fitPixels_ = 0;
    bool fitWraps_ = false;
    int drawnPixels_ = 0;
};

} // namespace bq
