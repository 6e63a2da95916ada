#include "platform/ui/UiPainter.hpp"

#include <cmath>
#include <vector>

#include <SDL.h>

namespace bq {
namespace {
// Opaque fills skip blending: in software a blended fill costs some twenty times a plain one.
void setColor(SDL_Renderer& renderer, Color color) {
    SDL_SetRenderDrawBlendMode(&renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(&renderer, color.r, color.g, color.b, color.a);
}
} // namespace

void UiPainter::fillRect(SDL_Renderer& renderer, const UiRect& r, Color color) {
    if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
    // Rect fills take every renderer's fast path (a software fill is many times quicker than triangles).
    setColor(renderer, color);
    const SDL_FRect rect{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(&renderer, &rect);
}

namespace {
// Shapes as one horizontal span per pixel row, drawn in one call.
std::vector<SDL_FRect>& spans() {
    static std::vector<SDL_FRect> v;
    return v;
}

void fillSpans(SDL_Renderer& renderer, Color color) {
    auto& v = spans();
    if (v.empty()) return;
    setColor(renderer, color);
    SDL_RenderFillRectsF(&renderer, v.data(), static_cast<int>(v.size()));
}
} // namespace

void UiPainter::fillRounded(SDL_Renderer& renderer, const UiRect& r, float radius, Color color) {
    if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
    radius = std::floor(std::min(radius, std::min(r.w, r.h) * 0.5f));
    if (radius < 1) return fillRect(renderer, r, color);
    auto& v = spans();
    v.clear();
    const int rows = static_cast<int>(radius);
    for (int i = 0; i < rows; ++i) {
        const float dy = radius - (static_cast<float>(i) + 0.5f);
        const float inset = radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy));
        v.push_back({r.x + inset, r.y + static_cast<float>(i), r.w - 2 * inset, 1});
        v.push_back({r.x + inset, r.y + r.h - static_cast<float>(i) - 1, r.w - 2 * inset, 1});
    }
    v.push_back({r.x, r.y + radius, r.w, r.h - 2 * radius});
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

} // namespace bq
