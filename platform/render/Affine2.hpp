#pragma once
#include "platform/core/Transform.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

/// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    [[nodiscard]] constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// This map after `first`: (this ∘ first)(p) = this(first(p)).
    [[nodiscard]] constexpr Affine2 after(const Affine2& f) const {
        return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
                b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
    }
    /// How much the map stretches lengths, on average over both axes.
    [[nodiscard]] float scale() const { return 0.5f * (std::sqrt(a * a + b * b) + std::sqrt(c * c + d * d)); }

    /// Where a transform is drawn this frame: its interpolated pose when physics set one.
    [[nodiscard]] static Affine2 renderOf(const Transform& t) {
        const Vec2 o = t.renderPoint({0, 0}), x = t.renderPoint({1, 0}), y = t.renderPoint({0, 1});
        return {x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y};
    }
};

} // namespace bq
