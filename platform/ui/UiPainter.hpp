#pragma once
#include "platform/core/Color.hpp"
#include "platform/ui/UiRect.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace bq {

/// Filled shapes and textured quads for the interface, in screen pixels. Shapes are filled as
/// rect spans, one per pixel row of a curve: every renderer has a fast path for rect fills.
class UiPainter {
public:
    static void fillRect(SDL_Renderer& renderer, const UiRect& rect, Color color);
    /// A rectangle with quarter-circle corners of `radius` pixels (clamped to half the short side).
    static void fillRounded(SDL_Renderer& renderer, const UiRect& rect, float radius, Color color);
    /// The ellipse inscribed in `rect` (a circle when it is square).
    static void fillEllipse(SDL_Renderer& renderer, const UiRect& rect, Color color);
    /// `texture` stretched over `rect`, tinted by `color` (alpha included).
    static void drawTexture(SDL_Renderer& renderer, SDL_Texture& texture, const UiRect& rect, Color color);
    /// `texture` stretched over `rect` and cut to the rounded rectangle `fillRounded` fills, so a
    /// patterned face keeps its tile's corners.
    static void drawTextureRounded(SDL_Renderer& renderer, SDL_Texture& texture, const UiRect& rect, float radius,
                                   Color color);
};

} // namespace bq
