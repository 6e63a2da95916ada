/*
 * Writes fills straight into the pixels of a surface that has been paired with a software
 * renderer. Each fill first asks target() whether the surface can be written directly; that call
 * also flushes the renderer's queued drawing and works out the clipped pixel bounds. Rectangles
 * and polygons are then stored row by row within those bounds. A false result means no pixel was
 * stored, and the caller has to draw another way. The pairs and the on/off switch are shared by
 * the whole process.
 */
#include "platform/render/SoftwareSurface.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <SDL.h>

namespace bq {
namespace {
// The pairs own nothing, so a renderer has to be detached before its surface is freed.
std::vector<std::pair<SDL_Renderer*, SDL_Surface*>>& attached() {
    static std::vector<std::pair<SDL_Renderer*, SDL_Surface*>> list;
    return list;
}

bool g_direct = true;

// Null both when the renderer has no pair and when direct stores are switched off, so callers
// treat the two alike.
SDL_Surface* surfaceOf(SDL_Renderer& renderer) {
    if (!g_direct) return nullptr;
    for (const auto& [r, s] : attached())
        if (r == &renderer) return s;
    return nullptr;
}
} // namespace

void SoftwareSurface::attach(SDL_Renderer& renderer, SDL_Surface& surface) {
    // Leaves at most one pair for each renderer, so attaching again replaces the old surface.
    detach(renderer);
    attached().emplace_back(&renderer, &surface);
}

void SoftwareSurface::detach(SDL_Renderer& renderer) {
    std::erase_if(attached(), [&](const auto& p) { return p.first == &renderer; });
}

namespace {
/// The surface a software renderer draws into unscaled, flushed, with the pixels it may touch.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Rect viewport{};
    // Surface pixels, with x1 and y1 just past the end; the range is empty when x1 <= x0 or y1 <=
    // y0.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

bool target(SDL_Renderer& renderer, Target& t) {
    SDL_Surface* surface = surfaceOf(renderer);
    // Pixels are written as 32-bit words, and a surface that must be locked has no pixels to rely
    // on outside a lock.
    if (!surface || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(&renderer, &sx, &sy);
    if (sx != 1 || sy != 1) return false;
    SDL_RenderFlush(&renderer); // what was asked before lands first

    t.surface = surface;
    SDL_Rect& viewport = t.viewport;
    SDL_RenderGetViewport(&renderer, &viewport);
    t.x0 = std::max(viewport.x, 0), t.y0 = std::max(viewport.y, 0);
    t.x1 = std::min(viewport.x + viewport.w, surface->w), t.y1 = std::min(viewport.y + viewport.h, surface->h);
    if (SDL_RenderIsClipEnabled(&renderer) == SDL_TRUE) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(&renderer, &clip);
        // SDL gives the clip relative to the viewport: a viewport at 10 with a clip at 5 starts at
        // surface pixel 15.
        t.x0 = std::max(t.x0, viewport.x + clip.x);
        t.y0 = std::max(t.y0, viewport.y + clip.y);
        t.x1 = std::min(t.x1, viewport.x + clip.x + clip.w);
        t.y1 = std::min(t.y1, viewport.y + clip.y + clip.h);
    }
    return true;
}

// Over what lies beneath as SDL's software blend does, to its rounding: the source's colour scaled
// by its alpha, plus what lies beneath scaled by the rest, each cut to a whole step.
void blendRow(const SDL_PixelFormat& f, std::uint32_t* px, int n, Color c) {
    // A red of 200 at alpha 128 over 100 gives 100 + 49 = 149. The two parts are at most a and 255
    // - a, so a channel cannot spill into its neighbour.
    const std::uint32_t a = c.a, keep = 255 - a;
    const std::uint32_t r = c.r * a / 255, g = c.g * a / 255, b = c.b * a / 255;
    auto mix = [&](std::uint32_t d, std::uint32_t shift, std::uint32_t src) {
        return (src + ((d >> shift) & 0xff) * keep / 255) << shift;
    };
    for (int i = 0; i < n; ++i) {
        const std::uint32_t d = px[i];
        std::uint32_t out = mix(d, f.Rshift, r) | mix(d, f.Gshift, g) | mix(d, f.Bshift, b);
        // Alpha uses the same mix with a itself as source, so an opaque pixel beneath stays at
        // 255.
        if (f.Amask) out |= mix(d, f.Ashift, a);
        px[i] = out;
    }
}

std::uint32_t* row(const Target& t, int y) {
    // The pitch counts bytes, so the step is taken on a byte pointer before the cast.
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(t.surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * t.surface->pitch);
}
} // namespace

void SoftwareSurface::setDirectStores(bool on) { g_direct = on; }

// Checks neither the scale nor the bounds and flushes nothing, so a fill can still return false
// after this says true.
bool SoftwareSurface::storesDirectly(SDL_Renderer& renderer) {
    const SDL_Surface* surface = surfaceOf(renderer);
    return surface && surface->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surface);
}

bool SoftwareSurface::fillOpaque(SDL_Renderer& renderer, std::span<const SDL_FRect> rects, Color color) {
    Target t;
    if (!target(renderer, t)) return false;
    const SDL_Surface* surface = t.surface;
    const SDL_Rect& viewport = t.viewport;
    const int bx0 = t.x0, by0 = t.y0, bx1 = t.x1, by1 = t.y1;
    // The colour's own alpha is ignored.
    const std::uint32_t pixel = SDL_MapRGBA(surface->format, color.r, color.g, color.b, 255);
    for (const SDL_FRect& f : rects) {
        const int x = static_cast<int>(static_cast<float>(viewport.x) + f.x);
        const int y = static_cast<int>(static_cast<float>(viewport.y) + f.y);
        // The right end is measured from the uncut x, so clipping on the left does not widen the
        // rectangle.
        const int x0 = std::max(x, bx0), x1 = std::min(x + std::max(static_cast<int>(f.w), 1), bx1);
        const int y0 = std::max(y, by0), y1 = std::min(y + std::max(static_cast<int>(f.h), 1), by1);
        if (x0 >= x1) continue;
        for (int y = y0; y < y1; ++y)
            std::fill_n(row(t, y) + x0, x1 - x0, pixel);
    }
    return true;
}

bool SoftwareSurface::fillPolygon(SDL_Renderer& renderer, std::span<const Vec2> points, Color top, float topY,
                                  Color bottom, float bottomY) {
    Target t;
    if (points.size() < 3 || !target(renderer, t)) return false;
    const float ox = static_cast<float>(t.viewport.x), oy = static_cast<float>(t.viewport.y);
    // SDL's software triangles take their corners at whole pixels, cut towards zero: so do these, to keep the edges.
    static std::vector<Vec2> corners; // kept: a steady frame allocates nothing
    corners.clear();
    for (const Vec2 p : points)
        corners.push_back({std::trunc(p.x), std::trunc(p.y)});
    // From here on points looks into corners, which must not grow again while it is in use.
    points = corners;
    float minY = points[0].y, maxY = points[0].y;
    for (const Vec2 p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The first row whose centre is at or below the top edge, and then the row just past the last
    // one. Corners at y 2 and 5 fill rows 2, 3 and 4.
    const int first = std::max(t.y0, static_cast<int>(std::ceil(oy + minY - 0.5f)));
    const int last = std::min(t.y1, static_cast<int>(std::ceil(oy + maxY - 0.5f)));
    const float span = bottomY - topY;
    static std::vector<float> crossings; // kept: a steady frame allocates nothing
    for (int y = first; y < last; ++y) {
        const float yc = static_cast<float>(y) + 0.5f - oy;
        crossings.clear();
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vec2 a = points[j], b = points[i];
            // A level edge has both ends on the same side of the row, so the divisor is never
            // zero. From (0,0) to (4,8), the row centre 2.5 crosses at x = 1.25.
            if ((a.y <= yc) != (b.y <= yc)) crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        if (crossings.size() < 2) continue;
        // Sorted crossings pair up as entry and exit, which lets a concave polygon have several
        // spans in a row.
        std::sort(crossings.begin(), crossings.end());
        // SDL's triangles shade a row as at its lower edge: so do these, to keep the picture.
        const float k = span != 0 ? std::clamp((yc + 0.5f - topY) / span, 0.0f, 1.0f) : 0.0f;
        // From y 0 to 10, the first row takes k = 0.1 and the last takes 1.
        const Color c = Color::lerp(top, bottom, k);
        if (c.a == 0) continue;
        const std::uint32_t pixel = SDL_MapRGBA(t.surface->format, c.r, c.g, c.b, 255);
        std::uint32_t* line = row(t, y);
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // The same rounding at both ends means two shapes sharing an edge neither overlap nor
            // leave a gap. A crossing at 1.25 starts at pixel 1, whose centre is 1.5.
            const int x0 = std::max(t.x0, static_cast<int>(std::ceil(ox + crossings[i] - 0.5f)));
            const int x1 = std::min(t.x1, static_cast<int>(std::ceil(ox + crossings[i + 1] - 0.5f)));
            if (x0 >= x1) continue;
            // The ready-made pixel has alpha 255, so it may be stored as it is only for an opaque
            // colour.
            if (c.a == 255)
                std::fill_n(line + x0, x1 - x0, pixel);
            else
                blendRow(*t.surface->format, line + x0, x1 - x0, c);
        }
    }
    return true;
}

} // namespace bq
