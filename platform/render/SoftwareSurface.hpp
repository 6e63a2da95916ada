#pragma once
#include <span>

#include "platform/core/Color.hpp"
#include "platform/core/Vec2.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_FRect;

namespace bq {

/// Direct stores into the surface behind a software renderer (headless frames, offscreen
/// targets). SDL's own fill streams its rows past the cache, so every blend drawn over them
/// afterwards reads them back from memory; plain stores leave them in cache.
class SoftwareSurface {
public:
    /// `renderer` draws into `surface`; both outlive the attachment.
    static void attach(SDL_Renderer& renderer, SDL_Surface& surface);
    static void detach(SDL_Renderer& renderer);

    /// Fills `rects` opaque with `color`, with the renderer's own rounding (toward zero, at
    /// least a pixel), viewport and clip. False, drawing nothing, when the renderer has no
    /// attached 32-bit surface or draws scaled; the caller then goes through the renderer.
    static bool fillOpaque(SDL_Renderer& renderer, std::span<const SDL_FRect> rects, Color color);

    /// Fills a simple polygon given in pixels, row by row: each row takes the colour of a vertical
    /// gradient at the row's lower edge, `top` at y `topY` and `bottom` at y `bottomY` (equal colours:
    /// a flat fill), blended over what lies beneath where that colour is see-through. A pixel is
    /// filled when its centre lies inside, as SDL's triangles do.
    /// False, drawing nothing, on the same terms as `fillOpaque`.
    static bool fillPolygon(SDL_Renderer& renderer, std::span<const Vec2> points, Color top, float topY, Color bottom,
                            float bottomY);

    /// Whether fills into `renderer` go straight into its surface (a headless or offscreen target).
    [[nodiscard]] static bool storesDirectly(SDL_Renderer& renderer);

    /// Off: every fill goes through the renderer (the reference the direct stores are held to).
    static void setDirectStores(bool on);
};

} // namespace bq
