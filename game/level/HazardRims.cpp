/*
 * Draws bright outlines over the level's saws and spikes. start() collects the matching enemies as
 * handles, and draw() goes through them each frame, skipping those that are gone, inactive or out
 * of view. A saw gets a circle of short segments about its centre and a spike gets two lines along
 * its slopes, both through line(), which works in pixels.
 */
#include "game/level/HazardRims.hpp"

#include <algorithm>
#include <cmath>

#include "game/level/Enemy.hpp"
#include "game/level/NightDraw.hpp"
#include "game/level/RotationEnemy.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/Affine2.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(HazardRims) {
    type.base("Renderer").field("glint", &HazardRims::glint).field("width", &HazardRims::width);
}

namespace {

// A line of `w` pixels from a to b, bright along its middle and fading to both sides.
void line(DrawList& list, Vec2 a, Vec2 b, float w, Color c) {
    const Vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Also keeps the divisions below away from zero.
    if (len < 0.5f) return;
    const Vec2 n{-d.y / len * w * 0.5f, d.x / len * w * 0.5f};
    // The same colour at zero alpha, so the line fades without changing hue on the way. The two
    // quads share the bright line from a to b, and each reaches half of `w` to its own side.
    const Color gone = c.withAlpha(0);
    NightDraw::quad(list, {a + n, b + n, b, a}, {gone, gone, c, c});
    NightDraw::quad(list, {a, b, b - n, a - n}, {c, c, gone, gone});
}

// The farthest outline point from the shape's origin: a point at (3, 4) gives 5. A shape without
// points falls back to half its longer side.
float reachOf(const SpriteRenderer& s) {
    float r = 0;
    for (const Vec2 p : s.sprite.shape.points)
        r = std::max(r, std::sqrt(p.x * p.x + p.y * p.y));
    return r > 0 ? r : std::max(s.sprite.shape.size.x, s.sprite.shape.size.y) * 0.5f;
}

} // namespace

void HazardRims::start() {
    for (Enemy* e : Engine::current().findObjectsOfType<Enemy>(true)) {
        // A saw is a turning toothed blade; a turning bar (a spinner) reads well enough as it is.
        const auto* blade = e->gameObject().getComponent<SpriteRenderer>();
        const bool saw =
            e->gameObject().getComponent<RotationEnemy>() && blade && blade->sprite.shape.kind == ShapeKind::Polygon;
        if (e->isSpikes || saw) hazards_.emplace_back(e);
    }
}

void HazardRims::draw(DrawList& list) {
    const Affine2& px = list.worldToPixels();
    const float w = width * px.scale();
    for (const Handle<Enemy>& h : hazards_) {
        const Enemy* e = h.get();
        if (!e || !e->gameObject().activeInHierarchy()) continue;
        const SceneObject& o = e->gameObject();
        if (!e->isSpikes) {
            const auto* blade = o.getComponent<SpriteRenderer>();
            if (!blade || !blade->enabled()) continue;
            const Affine2 local = Affine2::renderOf(o.transform());
            const Vec2 c{local.tx, local.ty};
            const float r = reachOf(*blade) * local.scale() + width;
            if (!list.visible(c, r + width)) continue;
            // Multiplying by the blade's own alpha lets the ring fade with it.
            const Color ring = glint.withAlpha(glint.alphaF() * blade->color.alphaF() * 0.8f);
            const int sides = 28;
            Vec2 prev = px.apply({c.x + r, c.y});
            for (int i = 1; i <= sides; ++i) {
                const float t = 6.2831853f * static_cast<float>(i) / sides;
                const Vec2 p = px.apply({c.x + r * std::cos(t), c.y + r * std::sin(t)});
                line(list, prev, p, w, ring);
                prev = p;
            }
            continue;
        }
        for (SceneObject* spike : o.children()) {
            const auto* s = spike->getComponent<SpriteRenderer>();
            if (!s || !s->enabled() || s->sprite.shape.kind != ShapeKind::Triangle) continue;
            const Affine2 local = Affine2::renderOf(spike->transform());
            const Vec2 half = s->sprite.shape.size * 0.5f;
            if (!list.visible({local.tx, local.ty}, std::max(half.x, half.y) * local.scale() + 0.2f)) continue;
            const Affine2 m = px.after(local);
            // The corners go through the full transform, so a turned spike keeps its lines on its
            // slopes.
            const Vec2 tip = m.apply({0, half.y}), left = m.apply({-half.x, -half.y}),
                       right = m.apply({half.x, -half.y});
            const Color c = glint.withAlpha(glint.alphaF() * s->color.alphaF());
            // Both lines stop 15% short of the base corners, and the base itself gets none.
            line(list, left + (tip - left) * 0.15f, tip, w, c);
            line(list, tip, right + (tip - right) * 0.15f, w, c);
        }
    }
}

} // namespace bq
