/*
 * Recolours pixels to imitate a colour deficiency: each colour is decoded from sRGB to linear
 * light, multiplied by the matrix of the chosen kind and encoded again. The surface pass runs the
 * single-colour function on each pixel, and a shared table spares it the costly decoding power.
 */
#include "platform/render/ColourVision.hpp"

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace bq {

namespace {
using Matrix = std::array<std::array<float, 3>, 3>;

// Each row sums to one, so whites and greys stay as they are.
constexpr Matrix kDeuteranopia{
    {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kProtanopia{
    {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}};

float toLinear(std::uint8_t v) {
    const float c = static_cast<float>(v) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

std::uint8_t toSrgb(float c) {
    // The matrices have negative and above-one entries, so results can leave the range: pure green
    // under protanopia gives red 1.05 and blue -0.05. Unclamped, these would wrap in the byte
    // cast.
    c = std::clamp(c, 0.0f, 1.0f);
    const float s = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(s * 255.0f));
}

// The 256 linear values, worked out once: a full screen needs millions of look-ups.
const std::array<float, 256>& linearTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[static_cast<std::size_t>(i)] = toLinear(static_cast<std::uint8_t>(i));
        return t;
    }();
    return table;
}
} // namespace

std::optional<ColourVision::Kind> ColourVision::parse(std::string_view name) {
    // Matching is exact and case-sensitive.
    if (name == "deuteranopia") return Kind::Deuteranopia;
    if (name == "protanopia") return Kind::Protanopia;
    return std::nullopt;
}

Color ColourVision::simulate(Color c, Kind kind) {
    // Returned untouched, and needed before the choice below, which takes anything but
    // deuteranopia as protanopia.
    if (kind == Kind::Normal) return c;
    const Matrix& m = kind == Kind::Deuteranopia ? kDeuteranopia : kProtanopia;
    const auto& lin = linearTable();
    const std::array<float, 3> in{lin[c.r], lin[c.g], lin[c.b]};
    std::array<std::uint8_t, 3> out{};
    for (std::size_t row = 0; row < 3; ++row)
        out[row] = toSrgb(m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2]);
    return {out[0], out[1], out[2], c.a};
}

void ColourVision::apply(SDL_Surface& surface, Kind kind) {
    // The loop reads and writes four bytes per pixel, so other formats are left as they are.
    if (kind == Kind::Normal || surface.format->BytesPerPixel != 4) return;
    // SDL allows direct pixel access on such surfaces only while they are locked.
    if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
    for (int y = 0; y < surface.h; ++y) {
        // Rows are stepped by pitch in bytes, which may exceed w * 4 through padding.
        auto* row = static_cast<std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            Uint32 v = 0;
            // Copying avoids alignment and aliasing trouble; SDL then sorts out the channel order
            // from the format.
            std::memcpy(&v, row + x * 4, 4);
            Color c;
            SDL_GetRGBA(v, surface.format, &c.r, &c.g, &c.b, &c.a);
            c = simulate(c, kind);
            v = SDL_MapRGBA(surface.format, c.r, c.g, c.b, c.a);
            std::memcpy(row + x * 4, &v, 4);
        }
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
}

} // namespace bq
