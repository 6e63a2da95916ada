/*
 * Extends the 2D vector with a z that takes full part in arithmetic, equality, length and
 * interpolation. Use xy() first where depth must not count.
 */
#pragma once
#include "platform/core/Vec2.hpp"

namespace bq {

/// A 3D vector: positions keep a z for draw depth and the camera's distance.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 converts silently and gets z = 0, which replaces any depth when
    // assigned to a position.
    constexpr Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    [[nodiscard]] constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y + z * z); }
    [[nodiscard]] static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    // Leaves t unclamped, so an overshooting ease such as OutBack carries the result past b, z
    // included.
    [[nodiscard]] static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

} // namespace bq
