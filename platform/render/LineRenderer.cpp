/*
 * Draws a polyline as a strip of quads built in pixel space. Points pass through the object's map,
 * if they are local, and the camera's map; each then yields two vertices pushed apart along the
 * mitre, and neighbouring pairs are joined by two triangles. Working in pixels keeps the width
 * even around corners.
 */
#include "platform/render/LineRenderer.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/DrawList.hpp"

namespace bq {

BQ_COMPONENT(LineRenderer) {
    type.base("Renderer")
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("loop", &LineRenderer::loop)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("width",
               [](LineRenderer& r, const nlohmann::json& j, LoadContext& ctx) {
                   // One value in the scene data sets both ends; there is no field behind it.
                   float w = 0;
                   fromJson(j, w, ctx);
                   r.setWidth(w);
               })
        .field("positions", [](LineRenderer& r, const nlohmann::json& j, LoadContext& ctx) {
            std::vector<Vec3> p;
            fromJson(j, p, ctx);
            r.setPositions(std::move(p));
        });
}

// A negative count empties the line.
void LineRenderer::setPositionCount(int count) { points_.resize(static_cast<std::size_t>(std::max(0, count))); }

void LineRenderer::setPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::error("LineRenderer on \"", gameObject().name(), "\": position ", index, " is outside 0..",
                   positionCount() - 1);
        return;
    }
    points_[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::getPosition(int index) const {
    // Unlike setPosition, a bad index isn't logged and reads as the origin.
    if (index < 0 || index >= positionCount()) return {};
    return points_[static_cast<std::size_t>(index)];
}

void LineRenderer::setAlpha(float a) {
    startColor = startColor.withAlpha(a);
    endColor = endColor.withAlpha(a);
}

void LineRenderer::draw(DrawList& list) {
    const int n = positionCount();
    // At least two points are needed, which also keeps the division by last below from being by
    // zero.
    if (n < 2 || (startColor.a == 0 && endColor.a == 0)) return;
    const Affine2 toWorld = useWorldSpace ? Affine2{} : Affine2::renderOf(transform());
    const Affine2 m = list.worldToPixels().after(toWorld);
    // Taken from the camera's map alone: scaling the object spreads local points but doesn't
    // thicken the line.
    const float ppu = list.worldToPixels().scale();
    scratch_.clear();
    for (const Vec3& p : points_)
        scratch_.push_back(m.apply(p.xy()));

    // One vertex pair per point, offset along the mitre of the two segments that meet there.
    const int base = list.use(nullptr, startColor.a == 255 && endColor.a == 255);
    const int last = n - 1;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(last);
        // Tapering from 0.2 to 0.1 at 72 pixels per unit, the middle of three points gets 0.5 * 72
        // * 0.15 = 5.4 pixels on each side.
        const float half = 0.5f * ppu * (startWidth + (endWidth - startWidth) * t);
        const Color c = Color::lerp(startColor, endColor, t);
        const bool hasPrev = i > 0 || loop, hasNext = i < last || loop;
        const Vec2 p = scratch_[static_cast<std::size_t>(i)];
        // The wrap keeps the index in range at open ends too, where the value goes unused: for i =
        // 0 of 4 points it is 3.
        const Vec2 prev = scratch_[static_cast<std::size_t>((i + n - 1) % n)];
        const Vec2 next = scratch_[static_cast<std::size_t>((i + 1) % n)];
        // An open end has one segment, so it borrows that direction and gets a square cut.
        const Vec2 d1 = hasPrev ? (p - prev).normalized() : (next - p).normalized();
        const Vec2 d2 = hasNext ? (next - p).normalized() : d1;
        const Vec2 n1{-d1.y, d1.x};
        Vec2 miter = Vec2{-(d1.y + d2.y), d1.x + d2.x}.normalized();
        if (miter.sqrLength() == 0) miter = n1; // the line doubles back on itself
        const float cosHalf = Vec2::dot(miter, n1);
        // Dividing by the cosine keeps the edges parallel to the segments: a right-angle corner
        // has 0.707, so 1.41 half-widths. The floor caps it at about 3.3.
        const float len = half / std::max(cosHalf, 0.3f); // sharp corners would spike far out
        list.vertex(p + miter * len, c);
        list.vertex(p - miter * len, c);
    }
    // A loop has one more segment, from the last point back to the first.
    const int segments = loop ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        // Point i owns vertices base + 2i and the one after. In a loop of three, the last segment
        // joins 4 and 5 to 0 and 1.
        const int a = base + 2 * i, b = base + 2 * ((i + 1) % n);
        list.triangle(a, b, b + 1);
        list.triangle(a, b + 1, a + 1);
    }
}

} // namespace bq
