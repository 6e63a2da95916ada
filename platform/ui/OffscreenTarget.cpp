/*
 * Pairs a memory surface with a software renderer that draws into it, so overlays can be drawn,
 * read back and saved without a window. The reading methods flush the renderer first, because SDL
 * may hold draw commands in a queue and the surface would lack them.
 */
#include "platform/ui/OffscreenTarget.hpp"

#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Log.hpp"
#include "platform/render/RenderOverlay.hpp"
#include "platform/render/RendererLifetime.hpp"
#include "platform/render/SoftwareSurface.hpp"
#include "platform/ui/TextCache.hpp"

namespace bq {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // The destructor does not run when a constructor throws, so the surface has to be freed here.
    if (!renderer_) {
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    }
    SoftwareSurface::attach(*renderer_, *surface_);
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer draws into the surface, so it goes first.
    RendererLifetime::destroy(renderer_);
    SDL_FreeSurface(surface_);
}

void OffscreenTarget::clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void OffscreenTarget::drawOverlays() {
    RenderOverlay::sorted(overlays_);
    for (RenderOverlay* o : overlays_)
        o->drawOverlay(*renderer_, width_, height_);
    SDL_RenderFlush(renderer_);
}

Color OffscreenTarget::pixel(int x, int y) const {
    // Outside the target reads as transparent black, so countDifferent() counts such pixels unless
    // the background's colour is black.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    SDL_RenderFlush(renderer_);
    // The pitch is in bytes and may include padding, so the row is found before the cast to 32-bit
    // pixels.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
    Color c;
    SDL_GetRGBA(v, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

int OffscreenTarget::countDifferent(int x, int y, int w, int h, Color background) const {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const Color p = pixel(i, j);
            // Alpha is not compared.
            n += (p.r != background.r || p.g != background.g || p.b != background.b) ? 1 : 0;
        }
    return n;
}

bool OffscreenTarget::savePng(const std::filesystem::path& file) const {
    SDL_RenderFlush(renderer_);
    if (IMG_SavePNG(surface_, file.c_str()) != 0) {
        Log::error("Screenshot ", file.string(), ": ", IMG_GetError());
        return false;
    }
    return true;
}

} // namespace bq
