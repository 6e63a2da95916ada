/*
 * Stores a colour as four bytes and does its arithmetic in float, rounding back by adding 0.5
 * before the cast truncates.
 */
#pragma once
#include <algorithm>
#include <cstdint>

namespace bq {

/// An 8-bit RGBA colour. Alpha is what fades tween.
struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr bool operator==(const Color&) const = default;

    [[nodiscard]] constexpr float alphaF() const { return a / 255.0f; }
    [[nodiscard]] constexpr Color withAlpha(float alpha) const {
        return {r, g, b, static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f)};
    }
    [[nodiscard]] static constexpr Color lerp(Color x, Color y, float t) {
        auto mix = [t](std::uint8_t p, std::uint8_t q) {
            // From 200 to 100 at t = 0.25 gives 175.5, stored as 175; the clamp stops a `t`
            // outside 0..1 from wrapping the byte.
            return static_cast<std::uint8_t>(std::clamp(p + (q - p) * t + 0.5f, 0.0f, 255.0f));
        };
        return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
    }
};

} // namespace bq
