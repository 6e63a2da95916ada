#pragma once

struct SDL_Renderer;

namespace bq {

/// Something drawn over the world after the cameras, in `overlayOrder` (lower first): the interface
/// canvases, debug views. Registered with the render system, which calls it between the world and the
/// present (or the screenshot), with the screen size in pixels.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    [[nodiscard]] virtual int overlayOrder() const { return 0; }
    virtual void drawOverlay(SDL_Renderer& renderer, int screenWidth, int screenHeight) = 0;
};

} // namespace bq
