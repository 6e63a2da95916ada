#pragma once
#include <algorithm>

#include "platform/core/Vec2.hpp"

namespace bq {

/// An axis-aligned rectangle. Layout uses canvas units with y up from the bottom left; drawing and
/// raycasts use screen pixels with y down from the top left. Each caller says which.
struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;

    [[nodiscard]] constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    [[nodiscard]] constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    [[nodiscard]] constexpr UiRect intersect(const UiRect& o) const {
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    /// Grows the rect about its centre to at least `minW` x `minH`.
    [[nodiscard]] constexpr UiRect atLeast(float minW, float minH) const {
        UiRect r = *this;
        if (r.w < minW) {
            r.x -= (minW - r.w) * 0.5f;
            r.w = minW;
        }
        if (r.h < minH) {
            r.y -= (minH - r.h) * 0.5f;
            r.h = minH;
        }
        return r;
    }
    constexpr bool operator==(const UiRect&) const = default;
};

} // namespace bq
