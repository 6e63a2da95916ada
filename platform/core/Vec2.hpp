/*
 * Provides two-float vector arithmetic as small values passed by copy. The operators work per
 * component, and the named helpers such as distance and lerp are built from them. Nothing here
 * checks for overflow or for a zero divisor.
 */
#pragma once
#include <cmath>

namespace bq {

/// A 2D vector in world units (or pixels, where a caller says so).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares components exactly, with no tolerance, so results of different calculations may
    // differ by rounding.
    constexpr bool operator==(const Vec2&) const = default;

    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing; the limit must then be squared too.
    [[nodiscard]] constexpr float sqrLength() const { return x * x + y * y; }
    [[nodiscard]] Vec2 normalized() const {
        const float l = length();
        // Vectors no longer than 1e-5 become zero instead of being divided by almost nothing; (3,
        // 4) becomes (0.6, 0.8).
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }
    [[nodiscard]] static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    [[nodiscard]] static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
    // Does not clamp t, so values outside 0 to 1 extrapolate beyond a or b.
    [[nodiscard]] static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    /// Rotates by `degrees` counter-clockwise.
    [[nodiscard]] Vec2 rotated(float degrees) const {
        // With y up, (1, 0) turned by 90 degrees becomes about (0, 1); where y points down, the
        // same turn looks clockwise.
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float c = std::cos(r), s = std::sin(r);
        return {x * c - y * s, x * s + y * c};
    }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

} // namespace bq
