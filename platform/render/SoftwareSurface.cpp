#include "platform/render/SoftwareSurface.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <SDL.h>

namespace bq {
namespace {
std::vector<std::pair<SDL_Renderer*, SDL_Surface*>>& attached() {
    static std::vector<std::pair<SDL_Renderer*, SDL_Surface*>> list;
    return list;
}

SDL_Surface* surfaceOf(SDL_Renderer& renderer) {
    for (const auto& [r, s] : attached())
        if (r == &renderer) return s;
    return nullptr;
}
} // namespace

void SoftwareSurface::attach(SDL_Renderer& renderer, SDL_Surface& surface) {
    detach(renderer);
    attached().emplace_back(&renderer, &surface);
}

void SoftwareSurface::detach(SDL_Renderer& renderer) {
    std::erase_if(attached(), [&](const auto& p) { return p.first == &renderer; });
}

bool SoftwareSurface::fillOpaque(SDL_Renderer& renderer, std::span<const SDL_FRect> rects, Color color) {
    SDL_Surface* surface = surfaceOf(renderer);
    if (!surface || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(&renderer, &sx, &sy);
    if (sx != 1 || sy != 1) return false;
    SDL_RenderFlush(&renderer); // what was asked before lands first

    SDL_Rect viewport;
    SDL_RenderGetViewport(&renderer, &viewport);
    int bx0 = std::max(viewport.x, 0), by0 = std::max(viewport.y, 0);
    int bx1 = std::min(viewport.x + viewport.w, surface->w), by1 = std::min(viewport.y + viewport.h, surface->h);
    if (SDL_RenderIsClipEnabled(&renderer) == SDL_TRUE) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(&renderer, &clip);
        bx0 = std::max(bx0, viewport.x + clip.x);
        by0 = std::max(by0, viewport.y + clip.y);
        bx1 = std::min(bx1, viewport.x + clip.x + clip.w);
        by1 = std::min(by1, viewport.y + clip.y + clip.h);
    }
    const std::uint32_t pixel = SDL_MapRGBA(surface->format, color.r, color.g, color.b, 255);
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    for (const SDL_FRect& f : rects) {
        const int x = static_cast<int>(static_cast<float>(viewport.x) + f.x);
        const int y = static_cast<int>(static_cast<float>(viewport.y) + f.y);
        const int x0 = std::max(x, bx0), x1 = std::min(x + std::max(static_cast<int>(f.w), 1), bx1);
        const int y0 = std::max(y, by0), y1 = std::min(y + std::max(static_cast<int>(f.h), 1), by1);
        if (x0 >= x1) continue;
        for (int row = y0; row < y1; ++row)
            std::fill_n(reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(row) * surface->pitch) + x0,
                        x1 - x0, pixel);
    }
    return true;
}

} // namespace bq
