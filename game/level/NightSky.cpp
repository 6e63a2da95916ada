/*
 * Scatters stars from a seeded Dice in start() and draws them in draw(), after the moon's glow. A
 * star stores only its place, size, pace and phase; its brightness and width come from the current
 * time, so nothing is updated between frames.
 */
#include "game/level/NightSky.hpp"

#include <algorithm>
#include <cmath>

#include "game/common/Dice.hpp"
#include "game/level/NightDraw.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/Affine2.hpp"
#include "platform/render/DrawList.hpp"

namespace bq {

BQ_COMPONENT(NightSky) {
    type.base("Renderer")
        .field("count", &NightSky::count)
        .field("area", &NightSky::area)
        .field("moon", &NightSky::moon)
        .field("moonGlow", &NightSky::moonGlow)
        .field("star", &NightSky::star)
        .field("glow", &NightSky::glow)
        .field("seed", &NightSky::seed);
}

void NightSky::start() {
    Dice dice{static_cast<std::uint32_t>(seed) * 2654435761u + 1u};
    stars_.clear();
    for (int i = 0; i < count; ++i) {
        // More stars high up, thinning towards the hills.
        const float h = 1 - dice.next() * dice.next();
        // Rolls of 0.5 and 0.5 give h = 0.75, a height of 4 in an area 16 high. Braces evaluate
        // left to right, so the order of the rolls, and with it the sky, is fixed for a seed.
        stars_.push_back({{dice.range(-area.x / 2, area.x / 2), (h - 0.5f) * area.y},
                          dice.range(0.06f, 0.14f),
                          dice.range(0.6f, 2.2f),
                          dice.range(0, 6.2831853f)});
    }
}

void NightSky::draw(DrawList& list) {
    const Affine2 local = Affine2::renderOf(transform());
    const Affine2 m = list.worldToPixels().after(local);
    const float scale = m.scale();
    if (list.visible(local.apply(moon), moonGlow * local.scale()))
        NightDraw::disc(list, m.apply(moon), moonGlow * scale, glow, glow.withAlpha(0), 20);
    const float now = Time::time();
    for (const Star& s : stars_) {
        if (!list.visible(local.apply(s.at), s.size)) continue;
        const float twinkle = 0.5f + 0.5f * std::sin(now * s.pace + s.phase);
        // The faintest moment keeps 35% of the star's alpha, so twinkling never puts it out.
        const Color c = star.withAlpha(star.alphaF() * (0.35f + 0.65f * twinkle));
        const Vec2 p = m.apply(s.at);
        // Never thinner than a pixel and a half, so a small screen still shows them.
        const float r = std::max(s.size * scale * (0.7f + 0.5f * twinkle), 1.5f), k = std::max(r * 0.3f, 0.75f);
        // Two crossed diamonds make the four points, one wide and one tall; arms of 5 pixels get a
        // half width of 1.5 at the centre.
        NightDraw::quad(list, {{p.x - r, p.y}, {p.x, p.y - k}, {p.x + r, p.y}, {p.x, p.y + k}}, {c, c, c, c});
        NightDraw::quad(list, {{p.x, p.y - r}, {p.x + k, p.y}, {p.x, p.y + r}, {p.x - k, p.y}}, {c, c, c, c});
    }
}

} // namespace bq
