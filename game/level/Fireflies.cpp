/*
 * Scatters glowing specks over the ground once, then moves them by the clock alone. `start`
 * gathers the tops of the wide ground pieces and gives each fly a home, a pace and a phase; `draw`
 * works out place and brightness from these and the time, so nothing is stored between frames.
 */
#include "game/level/Fireflies.hpp"

#include <algorithm>
#include <cmath>

#include "game/common/Dice.hpp"
#include "game/level/GroundPiece.hpp"
#include "game/level/NightDraw.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/DrawList.hpp"

namespace bq {

BQ_COMPONENT(Fireflies) {
    type.base("Renderer")
        .field("count", &Fireflies::count)
        .field("light", &Fireflies::light)
        .field("halo", &Fireflies::halo)
        .field("height", &Fireflies::height)
        .field("seed", &Fireflies::seed);
}

void Fireflies::start() {
    struct Top {
        float left, right, y;
    };
    std::vector<Top> tops;
    for (const GroundPiece* g : Engine::current().findObjectsOfType<GroundPiece>(true)) {
        const Vec3 p = g->transform().position();
        // Walls are tall and thin: their tops are out of the play.
        if (g->size.x < 1.5f) continue;
        tops.push_back({p.x - g->size.x / 2, p.x + g->size.x / 2, p.y + g->size.y / 2});
    }
    flies_.clear();
    // Besides leaving nothing to draw, this keeps the modulo below from dividing by zero.
    if (tops.empty()) return;
    Dice dice{static_cast<std::uint32_t>(seed) * 40503u + 7u};
    for (int i = 0; i < count; ++i) {
        // Flies are dealt to the tops in turn: 18 over 5 tops puts 4 on each of the first three
        // and 3 on the other two.
        const Top& t = tops[static_cast<std::size_t>(i) % tops.size()];
        // Braces evaluate from left to right, so the dice are drawn in a fixed order and a seed
        // keeps its layout; reordering these calls would move the flies.
        flies_.push_back({{dice.range(t.left, t.right), t.y + dice.range(0.6f, height)},
                          dice.range(0.4f, 0.9f),
                          dice.range(0, 6.2831853f)});
    }
}

void Fireflies::draw(DrawList& list) {
    const float now = Time::time();
    const Affine2& px = list.worldToPixels();
    const float scale = px.scale();
    for (const Fly& f : flies_) {
        const float t = now * f.pace + f.phase;
        const Vec2 at{f.home.x + 0.9f * std::sin(t), f.home.y + 0.35f * std::sin(t * 1.7f + 1)};
        // The 0.3 margin is wider than the 0.22 halo, so a glow isn't cut off at the edge of the
        // view.
        if (!list.visible(at, 0.3f)) continue;
        // The negative half of the sine is clipped to 0, which keeps each fly dark for about half
        // of its cycle.
        const float on = std::max(0.0f, std::sin(t * 2.3f + f.phase));
        if (on <= 0.05f) continue;
        const Vec2 p = px.apply(at);
        NightDraw::disc(list, p, 0.22f * scale, halo.withAlpha(halo.alphaF() * on), halo.withAlpha(0), 8);
        NightDraw::disc(list, p, 0.045f * scale, light.withAlpha(light.alphaF() * on), light.withAlpha(0.4f * on), 6);
    }
}

} // namespace bq
