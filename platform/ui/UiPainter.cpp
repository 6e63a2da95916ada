#include "platform/ui/UiPainter.hpp"

#include <cmath>
#include <vector>

#include <SDL.h>

#include "platform/render/SoftwareSurface.hpp"

namespace bq {
namespace {
// Opaque fills skip blending: in software a blended fill costs some twenty times a plain one.
void setColor(SDL_Renderer& renderer, Color color) {
    SDL_SetRenderDrawBlendMode(&renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(&renderer, color.r, color.g, color.b, color.a);
}

// Shapes as one horizontal span per pixel row, drawn in one call.
std::vector<SDL_FRect>& spans() {
    static std::vector<SDL_FRect> v;
    return v;
}

// The software renderer streams a plain fill's rows past the cache, 64 bytes at a time, then
// writes what is left of a row one pixel at a time into the line it has just streamed, which
// stalls the row many times over. Cut at whole pixel columns as it would round them, each row
// becomes a streamed middle of whole 16-pixel blocks from a 4-pixel column, plus narrow edges
// it writes plainly: the same pixels, several times faster.
bool streamsRows(SDL_Renderer& renderer) {
    SDL_RendererInfo info;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(&renderer, &sx, &sy);
    return SDL_GetRendererInfo(&renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) && sx == 1 && sy == 1;
}

void cutRows(SDL_Renderer& renderer, std::vector<SDL_FRect>& rects) {
    SDL_Rect viewport, clip;
    SDL_RenderGetViewport(&renderer, &viewport);
    SDL_RenderGetClipRect(&renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(&renderer) == SDL_TRUE;
    const std::size_t n = rects.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The renderer's own rounding: toward zero, at least one pixel.
        const SDL_FRect f = rects[i];
        int x0 = static_cast<int>(f.x), x1 = x0 + std::max(static_cast<int>(f.w), 1);
        const int y = static_cast<int>(f.y), h = std::max(static_cast<int>(f.h), 1);
        x0 = std::max(x0, clipped ? clip.x : 0);
        x1 = std::min(x1, clipped ? clip.x + clip.w : viewport.w);
        if (x1 - x0 < 16) {
            rects[i] = {static_cast<float>(x0), static_cast<float>(y), static_cast<float>(std::max(x1 - x0, 0)),
                        static_cast<float>(h)};
            if (x1 <= x0) rects[i].h = 0; // dropped below
            continue;
        }
        const int a = ((viewport.x + x0 + 3) & ~3) - viewport.x;
        const int b = a + ((x1 - a) & ~15);
        auto piece = [&](int from, int to) -> SDL_FRect {
            return {static_cast<float>(from), static_cast<float>(y), static_cast<float>(to - from),
                    static_cast<float>(h)};
        };
        rects[i] = piece(a, b);
        if (a > x0) rects.push_back(piece(x0, a));
        if (x1 > b) rects.push_back(piece(b, x1));
    }
    std::erase_if(rects, [](const SDL_FRect& r) { return r.w <= 0 || r.h <= 0; });
}

void fillSpans(SDL_Renderer& renderer, Color color) {
    auto& v = spans();
    if (v.empty()) return;
    if (color.a == 255 && SoftwareSurface::fillOpaque(renderer, v, color)) return;
    setColor(renderer, color);
    if (color.a == 255 && streamsRows(renderer)) cutRows(renderer, v);
    if (!v.empty()) SDL_RenderFillRectsF(&renderer, v.data(), static_cast<int>(v.size()));
}
} // namespace

void UiPainter::fillRect(SDL_Renderer& renderer, const UiRect& r, Color color) {
    if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
    // Rect fills take every renderer's fast path (a software fill is many times quicker than triangles).
    auto& v = spans();
    v.clear();
    v.push_back({r.x, r.y, r.w, r.h});
    fillSpans(renderer, color);
}

void UiPainter::fillRounded(SDL_Renderer& renderer, const UiRect& r, float radius, Color color) {
    if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
    // Whole pixels first: the caps and the middle, rounded apart, could leave a row between them.
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    const float w = std::round(r.x + r.w) - x0, h = std::round(r.y + r.h) - y0;
    if (w <= 0 || h <= 0) return;
    radius = std::floor(std::min(radius, std::min(w, h) * 0.5f));
    if (radius < 1) return fillRect(renderer, {x0, y0, w, h}, color);
    auto& v = spans();
    v.clear();
    const int rows = static_cast<int>(radius);
    for (int i = 0; i < rows; ++i) {
        const float dy = radius - (static_cast<float>(i) + 0.5f);
        const float inset = std::round(radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy)));
        v.push_back({x0 + inset, y0 + static_cast<float>(i), w - 2 * inset, 1});
        v.push_back({x0 + inset, y0 + h - static_cast<float>(i) - 1, w - 2 * inset, 1});
    }
    v.push_back({x0, y0 + radius, w, h - 2 * radius});
    fillSpans(renderer, color);
}

void UiPainter::fillEllipse(SDL_Renderer& renderer, const UiRect& r, Color color) {
    if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
    auto& v = spans();
    v.clear();
    const float rx = r.w * 0.5f, ry = r.h * 0.5f;
    const int rows = static_cast<int>(std::ceil(r.h));
    for (int i = 0; i < rows; ++i) {
        const float dy = (static_cast<float>(i) + 0.5f - ry) / ry;
        if (std::abs(dy) >= 1) continue;
        const float half = rx * std::sqrt(1 - dy * dy);
        v.push_back({r.x + rx - half, r.y + static_cast<float>(i), 2 * half, 1});
    }
    fillSpans(renderer, color);
}

void UiPainter::drawTexture(SDL_Renderer& renderer, SDL_Texture& texture, const UiRect& r, Color color) {
    if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
    SDL_SetTextureColorMod(&texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(&texture, color.a);
    const SDL_FRect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopyF(&renderer, &texture, nullptr, &dst);
}

void UiPainter::drawTextureRounded(SDL_Renderer& renderer, SDL_Texture& texture, const UiRect& r, float radius,
                                   Color color) {
    if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    const float w = std::round(r.x + r.w) - x0, h = std::round(r.y + r.h) - y0;
    if (w <= 0 || h <= 0) return;
    radius = std::floor(std::min(radius, std::min(w, h) * 0.5f));
    if (radius < 1) return drawTexture(renderer, texture, {x0, y0, w, h}, color);
    int tw = 0, th = 0;
    if (SDL_QueryTexture(&texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return;
    SDL_SetTextureColorMod(&texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(&texture, color.a);
    const float sx = static_cast<float>(tw) / w, sy = static_cast<float>(th) / h;
    // One copy per row of the corners (the same insets as the filled shape), one for the middle.
    auto copy = [&](float x, float y, float cw, float ch) {
        const SDL_Rect src{static_cast<int>(x * sx), static_cast<int>(y * sy), std::max(1, static_cast<int>(cw * sx)),
                           std::max(1, static_cast<int>(ch * sy))};
        const SDL_FRect dst{x0 + x, y0 + y, cw, ch};
        SDL_RenderCopyF(&renderer, &texture, &src, &dst);
    };
    const int rows = static_cast<int>(radius);
    for (int i = 0; i < rows; ++i) {
        const float dy = radius - (static_cast<float>(i) + 0.5f);
        const float inset = std::round(radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy)));
        copy(inset, static_cast<float>(i), w - 2 * inset, 1);
        copy(inset, h - static_cast<float>(i) - 1, w - 2 * inset, 1);
    }
    copy(0, radius, w, h - 2 * radius);
}

} // namespace bq
