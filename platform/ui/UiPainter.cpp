#include "platform/ui/UiPainter.hpp"

#include <cmath>
#include <vector>

#include <SDL.h>

namespace bq {
namespace {

// One buffer for every shape: a steady frame allocates nothing.
std::vector<SDL_Vertex>& vertices() {
    static std::vector<SDL_Vertex> v;
    return v;
}

SDL_Vertex vertex(float x, float y, Color c) { return {{x, y}, {c.r, c.g, c.b, c.a}, {0, 0}}; }

void fan(SDL_Renderer& renderer, float cx, float cy, const std::vector<SDL_FPoint>& rim, Color color) {
    auto& v = vertices();
    v.clear();
    for (std::size_t i = 0; i < rim.size(); ++i) {
        const SDL_FPoint& a = rim[i];
        const SDL_FPoint& b = rim[(i + 1) % rim.size()];
        v.push_back(vertex(cx, cy, color));
        v.push_back(vertex(a.x, a.y, color));
        v.push_back(vertex(b.x, b.y, color));
    }
    SDL_RenderGeometry(&renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

std::vector<SDL_FPoint>& rimBuffer() {
    static std::vector<SDL_FPoint> rim;
    return rim;
}

constexpr float kPi = 3.14159265358979f;

} // namespace

void UiPainter::fillRect(SDL_Renderer& renderer, const UiRect& r, Color color) {
    if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
    const SDL_Vertex quad[4] = {vertex(r.x, r.y, color), vertex(r.x + r.w, r.y, color),
                                vertex(r.x + r.w, r.y + r.h, color), vertex(r.x, r.y + r.h, color)};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(&renderer, nullptr, quad, 4, indices, 6);
}

void UiPainter::fillRounded(SDL_Renderer& renderer, const UiRect& r, float radius, Color color) {
    if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
    radius = std::min(radius, std::min(r.w, r.h) * 0.5f);
    if (radius < 0.5f) return fillRect(renderer, r, color);
    auto& rim = rimBuffer();
    rim.clear();
    const int steps = radius < 8 ? 4 : 8; // per quarter
    const SDL_FPoint centres[4] = {{r.x + r.w - radius, r.y + r.h - radius},
                                   {r.x + radius, r.y + r.h - radius},
                                   {r.x + radius, r.y + radius},
                                   {r.x + r.w - radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= steps; ++i) {
            const float a = (corner + static_cast<float>(i) / steps) * kPi * 0.5f;
            rim.push_back({centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius});
        }
    fan(renderer, r.x + r.w * 0.5f, r.y + r.h * 0.5f, rim, color);
}

void UiPainter::fillEllipse(SDL_Renderer& renderer, const UiRect& r, Color color) {
    if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
    auto& rim = rimBuffer();
    rim.clear();
    const float rx = r.w * 0.5f, ry = r.h * 0.5f;
    const int steps = std::max(r.w, r.h) < 32 ? 16 : 40;
    for (int i = 0; i < steps; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / steps;
        rim.push_back({r.x + rx + std::cos(a) * rx, r.y + ry + std::sin(a) * ry});
    }
    fan(renderer, r.x + rx, r.y + ry, rim, color);
}

void UiPainter::drawTexture(SDL_Renderer& renderer, SDL_Texture& texture, const UiRect& r, Color color) {
    if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
    SDL_SetTextureColorMod(&texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(&texture, color.a);
    const SDL_FRect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopyF(&renderer, &texture, nullptr, &dst);
}

} // namespace bq
