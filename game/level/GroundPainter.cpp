/*
 * Builds a picture of layered earth, pebbles, roots and grass once, in start(), and replays it on
 * each draw. bake() takes the size from a GroundPiece or a sprite, then fills `bands_` with the
 * strata's upper edges and `bits_` with the small shapes, taking its random numbers from one
 * seeded Dice. draw() culls the piece, paints the bands straight into the surface where it can and
 * through the draw list otherwise, then lays the bits on top.
 */
#include "game/level/GroundPainter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/common/Dice.hpp"
#include "game/level/GroundPiece.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Affine2.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/SoftwareSurface.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(GroundPainter) {
    type.base("Renderer")
        .field("strata", &GroundPainter::strata)
        .field("deep", &GroundPainter::deep)
        .field("bandHeight", &GroundPainter::bandHeight)
        .field("darkening", &GroundPainter::darkening)
        .field("pebbles", &GroundPainter::pebbles)
        .field("pebbleDensity", &GroundPainter::pebbleDensity)
        .field("root", &GroundPainter::root)
        .field("rootDensity", &GroundPainter::rootDensity)
        .field("tuft", &GroundPainter::tuft)
        .field("tuftShade", &GroundPainter::tuftShade)
        .field("tuftDensity", &GroundPainter::tuftDensity)
        .field("grassHeight", &GroundPainter::grassHeight)
        .field("seed", &GroundPainter::seed);
}

namespace {

// Negative places go through a signed integer first, so they wrap to a defined unsigned value: x =
// -1.5 becomes -24, then 4294967272. The unsigned products may overflow, since that just wraps.
std::uint32_t seedFromPlace(Vec2 p) {
    // A sixteenth of a unit is finer than a map's pixel, so a piece keeps its seed while moved a little.
    const auto x = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(p.x * 16)));
    const auto y = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(p.y * 16)));
    return (x * 73856093u) ^ (y * 19349663u) ^ 0x9e3779b9u;
}

} // namespace

void GroundPainter::start() { bake(); }

void GroundPainter::bake() {
    bands_.clear();
    bits_.clear();
    if (const auto* piece = gameObject().getComponent<GroundPiece>())
        size_ = piece->size;
    else if (const auto* sprite = gameObject().getComponent<SpriteRenderer>())
        size_ = sprite->sprite.shape.size;
    if (size_.x <= 0.3f || size_.y <= 0.3f) return;
    // The layout below uses this one sequence in order, so adding, removing or moving a roll
    // changes what is laid out after it, even with the same seed.
    Dice dice{seed != 0 ? static_cast<std::uint32_t>(seed) : seedFromPlace(transform().position().xy())};

    // Kept inside the earth's outline and clear of its rounded corners.
    const float left = -size_.x / 2 + 0.08f, right = size_.x / 2 - 0.08f;
    const float top = size_.y / 2, bottom = -size_.y / 2 + 0.12f;
    // The earth starts 0.12 above the lower edge of the grass, so no gap shows between them: a
    // piece 1 high with grass of 0.45 has its top at 0.5 and its earth at 0.17. For thin grass the
    // second term keeps the earth 0.05 below the top.
    const float earthTop = std::min(top - grassHeight + 0.12f, top - 0.05f);
    // Bands share these columns, which lets draw() join point k of one edge to point k of the
    // next. A width of 10 leaves 9.84, so 5 columns and 6 points.
    const int columns = std::max(2, static_cast<int>(std::ceil((right - left) / 2.0f)));
    auto xAt = [&](int i) { return left + (right - left) * static_cast<float>(i) / static_cast<float>(columns); };
    // Depth is counted in bands: at 2.8 down, with a `bandHeight` of 1.4 and `darkening` of 0.09,
    // the colour moves 0.18 of the way to `deep`. The cap leaves at least 0.15 of the stratum's
    // own colour.
    auto shadeAt = [&](Color c, float depth) {
        return Color::lerp(c, deep, std::min(0.85f, depth / std::max(bandHeight, 0.1f) * darkening));
    };

    // The height check also makes sure the loop ends, since y falls by at least 0.7 of
    // `bandHeight` each time round.
    if (!strata.empty() && bandHeight > 0.05f) {
        float y = earthTop;
        for (std::size_t i = 0; y > bottom; ++i) {
            Band band;
            // The first edge is flat to meet the grass; deeper ones wave, clipped at `earthTop` so
            // that no crest climbs past it.
            const float amplitude = i == 0 ? 0 : std::min(0.16f, bandHeight * 0.15f);
            const float phase = dice.range(0, 6.2831853f), wave = dice.range(0.6f, 1.3f);
            for (int k = 0; k <= columns; ++k)
                band.top.push_back({xAt(k), std::min(earthTop, y + amplitude * std::sin(phase + xAt(k) * wave))});
            const Color base = strata[i % strata.size()];
            const float next = y - bandHeight * dice.range(0.7f, 1.3f);
            band.upper = shadeAt(base, earthTop - y);
            band.lower = shadeAt(base, earthTop - std::max(next, bottom));
            bands_.push_back(std::move(band));
            y = next;
        }
    }

    const float depth = earthTop - bottom;
    // Fractions are dropped: with the default grass, a piece 4 by 3 has earth 2.55 deep, and 4 *
    // 2.55 * 0.35 = 3.57 gives 3 pebbles. A negative depth gives none.
    const auto count = [&](float n) { return static_cast<int>(std::max(0.0f, n)); };
    if (!pebbles.empty()) {
        for (int i = 0, n = count(size_.x * depth * pebbleDensity); i < n; ++i) {
            const Vec2 c{dice.range(left + 0.2f, right - 0.2f), dice.range(bottom + 0.2f, earthTop - 0.3f)};
            const float r = dice.range(0.06f, 0.17f);
            const Color colour =
                shadeAt(pebbles[static_cast<std::size_t>(dice.next() * 0.999f * pebbles.size())], earthTop - c.y);
            bits_.blob(c, {r, r * 0.7f}, colour, 5);
            // A lit top edge in two slices reads as a round stone at little cost.
            bits_.triangle({c.x - r * 0.6f, c.y + r * 0.25f}, {c.x + r * 0.4f, c.y + r * 0.45f},
                           {c.x - r * 0.1f, c.y + r * 0.62f}, Color::lerp(colour, {255, 255, 240, 255}, 0.3f));
        }
    }
    // Shallow earth gets no roots. A root starts 0.02 over the earth's top and its length limit
    // ends it at least 0.22 above `bottom`, while its width tapers from 0.08 to 0.048 to 0.0288.
    for (int i = 0, n = count(size_.x * rootDensity); i < n && depth > 0.6f; ++i) {
        Vec2 at{dice.range(left + 0.2f, right - 0.2f), earthTop + 0.02f};
        float width = 0.08f;
        const int segments = 2;
        const float length = std::min(depth - 0.2f, dice.range(0.35f, 1.1f));
        for (int s = 0; s < segments; ++s) {
            const Vec2 to{at.x + dice.range(-0.18f, 0.18f), at.y - length / segments};
            const float w2 = width * 0.6f;
            const Vec2 a{at.x - width / 2, at.y}, b{at.x + width / 2, at.y}, c{to.x + w2 / 2, to.y},
                d{to.x - w2 / 2, to.y};
            bits_.quad(a, b, c, d, root);
            at = to;
            width = w2;
        }
    }
    if (tuftDensity > 0) {
        // Grass that hangs over the edge of the strip, then blades standing on its top.
        for (int i = 0, n = count(size_.x * tuftDensity * 0.3f); i < n; ++i) {
            const float x = dice.range(left + 0.1f, right - 0.1f), half = dice.range(0.06f, 0.14f);
            const float y = top - grassHeight + 0.14f;
            bits_.triangle({x - half, y}, {x + half, y}, {x + dice.range(-0.04f, 0.04f), y - dice.range(0.08f, 0.2f)},
                           tuftShade);
        }
        for (int i = 0, n = count(size_.x * tuftDensity); i < n; ++i) {
            const float x = dice.range(left + 0.05f, right - 0.05f), half = dice.range(0.04f, 0.09f);
            const float y = top + 0.02f;
            const Vec2 tip{x + dice.range(-0.1f, 0.1f), y + dice.range(0.1f, 0.3f)};
            bits_.triangle({x - half, y}, {x + half, y}, tip, Color::lerp(tuftShade, tuft, dice.range(0.3f, 1.0f)));
        }
    }
}

void GroundPainter::draw(DrawList& list) {
    if (bands_.empty() && bits_.empty()) return;
    const Affine2 local = Affine2::renderOf(transform());
    // Half the diagonal covers the piece at any angle, and the extra 0.5 takes in the blades,
    // which rise up to 0.32 above the top.
    const float reach = 0.5f * std::sqrt(size_.x * size_.x + size_.y * size_.y) + 0.5f;
    if (!list.visible({local.tx, local.ty}, reach * local.scale())) return;
    const Affine2 m = list.worldToPixels().after(local);
    // The direct fill shades between two pixel heights, so it suits a transform without rotation
    // or skew.
    const bool upright = std::abs(m.b) < 1e-4f && std::abs(m.c) < 1e-4f;
    bool direct = upright && SoftwareSurface::storesDirectly(list.renderer());
    if (direct) list.flush(); // the earth beneath lands first

    const float bottom = -size_.y / 2 + 0.12f;
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        const Band& band = bands_[i];
        const std::size_t n = band.top.size();
        auto lowerAt = [&](std::size_t k) {
            return i + 1 < bands_.size() ? bands_[i + 1].top[k] : Vec2{band.top[k].x, bottom};
        };
        const float topY = m.apply({0, band.top[n / 2].y}).y, bottomY = m.apply({0, lowerAt(n / 2).y}).y;
        if (direct) {
            pixels_.clear();
            for (std::size_t k = 0; k < n; ++k)
                pixels_.push_back(m.apply(band.top[k]));
            for (std::size_t k = n; k-- > 0;)
                pixels_.push_back(m.apply(lowerAt(k)));
            // A refused fill sends this band and those after it through the list, which keeps them
            // in order over the ones already painted.
            if (SoftwareSurface::fillPolygon(list.renderer(), pixels_, band.upper, topY, band.lower, bottomY)) continue;
            direct = false;
        }
        const int base = list.use(nullptr, true);
        for (std::size_t k = 0; k < n; ++k) {
            list.vertex(m.apply(band.top[k]), band.upper);
            list.vertex(m.apply(lowerAt(k)), band.lower);
        }
        for (int k = 0; k + 1 < static_cast<int>(n); ++k) {
            const int t0 = base + 2 * k, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
            list.triangle(t0, t1, b1);
            list.triangle(t0, b1, b0);
        }
    }

    bits_.draw(list, local, true);
}

} // namespace bq
