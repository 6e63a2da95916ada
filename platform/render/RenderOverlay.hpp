#pragma once
#include <vector>

struct SDL_Renderer;

namespace bq {

/// Something drawn over the world after the cameras, in `overlayOrder` (lower first): the interface
/// canvases, debug views. An overlay adds itself while it wants drawing and removes itself before it
/// goes; the render system calls every registered overlay between the world and the present (or the
/// screenshot), with the screen size in pixels.
class RenderOverlay {
public:
    virtual ~RenderOverlay();
    [[nodiscard]] virtual int overlayOrder() const { return 0; }
    virtual void drawOverlay(SDL_Renderer& renderer, int screenWidth, int screenHeight) = 0;

    static void add(RenderOverlay& overlay);
    static void remove(RenderOverlay& overlay);
    /// The registered overlays, sorted by `overlayOrder` (stable for equal orders).
    [[nodiscard]] static std::vector<RenderOverlay*> sorted();
    /// The same into `out`, reusing its storage: a steady frame allocates nothing.
    static void sorted(std::vector<RenderOverlay*>& out);
};

} // namespace bq
