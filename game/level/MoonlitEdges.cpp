/*
 * Draws a fading strip of light along the top of the ground pieces and a pulsing disc round each
 * glowing Decor. start() collects handles once, so pieces created later get no light; draw()
 * resolves them every frame and skips those that are gone, disabled or inactive.
 */
#include "game/level/MoonlitEdges.hpp"

#include <algorithm>
#include <cmath>

#include "game/level/Decor.hpp"
#include "game/level/NightDecor.hpp"
#include "game/level/NightDraw.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/Affine2.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(MoonlitEdges) {
    type.base("Renderer")
        .field("rim", &MoonlitEdges::rim)
        .field("thickness", &MoonlitEdges::thickness)
        .field("lampLight", &MoonlitEdges::lampLight)
        .field("mushroomLight", &MoonlitEdges::mushroomLight)
        .field("glowRadius", &MoonlitEdges::glowRadius);
}

void MoonlitEdges::start() {
    std::vector<SceneObject*> pieces;
    gameObject().scene().findAllWithTag("ground", pieces);
    for (SceneObject* o : pieces) {
        SpriteRenderer* top = o->getComponent<SpriteRenderer>();
        // A child named "grass" with a sprite takes the rim from its parent; with several, the
        // last one wins.
        for (SceneObject* child : o->children())
            if (child->name() == "grass")
                if (auto* g = child->getComponent<SpriteRenderer>()) top = g;
        if (top) tops_.emplace_back(top);
    }
    for (Decor* d : Engine::current().findObjectsOfType<Decor>(true))
        if (NightDecor::glows(d->kind)) lights_.emplace_back(d);
}

void MoonlitEdges::draw(DrawList& list) {
    for (const Handle<SpriteRenderer>& h : tops_) {
        const SpriteRenderer* s = h.get();
        if (!s || !s->enabled() || !s->gameObject().activeInHierarchy()) continue;
        // Tint and fill both count, so the rim fades with the piece whichever of them fades.
        const float alpha = s->color.alphaF() * s->sprite.fill.alphaF();
        if (alpha <= 0.02f) continue;
        const Affine2 local = Affine2::renderOf(s->transform());
        const Vec2 half = s->sprite.shape.size * 0.5f;
        if (!list.visible({local.tx, local.ty}, std::max(half.x, half.y) * local.scale() + 0.5f)) continue;
        const ShapeKind kind = s->sprite.shape.kind;
        // The strip is straight, so it stops short of rounded ends: with a half height of 0.5, a
        // box with a corner radius of 0.2 loses 0.12 at each end and a capsule 0.35.
        const float inset = kind == ShapeKind::RoundedBox ? std::min(s->sprite.shape.cornerRadius, half.y) * 0.6f
                            : kind == ShapeKind::Capsule  ? half.y * 0.7f
                                                          : 0.0f;
        // The corners are in the piece's own space, so the world thickness is divided by its
        // scale: 0.09 at scale 2 becomes 0.045. The floor of 0.01 prevents a division by zero.
        const float t = thickness / std::max(local.scale(), 0.01f);
        const Affine2 m = list.worldToPixels().after(local);
        const Vec2 corners[4] = {m.apply({-half.x + inset, half.y}), m.apply({half.x - inset, half.y}),
                                 m.apply({half.x - inset, half.y - t}), m.apply({-half.x + inset, half.y - t})};
        // The lower edge keeps the rim's colour at zero alpha, so only the opacity changes across
        // the strip.
        const Color lit = rim.withAlpha(rim.alphaF() * alpha), gone = rim.withAlpha(0);
        NightDraw::quad(list, corners, {lit, lit, gone, gone});
    }
    const float now = Time::time();
    for (const Handle<Decor>& h : lights_) {
        const Decor* d = h.get();
        if (!d || !d->enabled() || !d->gameObject().activeInHierarchy()) continue;
        const float size = d->size > 0 ? d->size : 1;
        const Vec2 foot = d->transform().renderPoint({0, 0});
        const Vec2 centre{foot.x, foot.y + NightDecor::glowHeight(d->kind) * size};
        const float radius = glowRadius * size * (d->kind == "lantern" ? 1.0f : 0.7f);
        if (!list.visible(centre, radius)) continue;
        // Swings between 0.7 and 1, so the disc stays within the radius tested above; foot.x
        // shifts the phase so that neighbouring lights breathe out of step.
        const float breath = 0.85f + 0.15f * std::sin(now * 1.7f + foot.x);
        const Color light = d->kind == "lantern" ? lampLight : mushroomLight;
        const Affine2& px = list.worldToPixels();
        NightDraw::disc(list, px.apply(centre), radius * breath * px.scale(), light, light.withAlpha(0), 12);
    }
}

} // namespace bq
