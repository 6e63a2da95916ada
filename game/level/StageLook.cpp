/*
 * Gives the Level object's backdrop its colours and outlines once, in `awake`. The children are
 * matched by name; colours come from per-stage lists through `pick`, and the outlines of
 * mountains, islands, hills and foliage are generated from wave sums and a `Dice` seeded by the
 * stage. The same stage with the same child order therefore gives the same picture each time. On
 * stage 2 `SkyCastleLook` then replaces much of this, so it must run later.
 */
#include "game/level/StageLook.hpp"

#include <algorithm>
#include <cmath>

#include "game/common/Dice.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(StageLook) {
    type.field("stage", &StageLook::stage)
        .field("skyTop", &StageLook::skyTop)
        .field("skyBottom", &StageLook::skyBottom)
        .field("farHills", &StageLook::farHills)
        .field("nearHills", &StageLook::nearHills)
        .field("sun", &StageLook::sun)
        .field("mountains", &StageLook::mountains)
        .field("sea", &StageLook::sea)
        .field("seaDeep", &StageLook::seaDeep)
        .field("foliage", &StageLook::foliage)
        .field("clouds", &StageLook::clouds)
        .field("width", &StageLook::width)
        .field("baseline", &StageLook::baseline)
        .field("seaLevel", &StageLook::seaLevel);
}

namespace {

// World units below a layer's origin that its fill reaches: below the nearer layers that hide it,
// and no further, since every row filled costs the frame.
constexpr float kBottom = -9;
// The peaks are filled less deep than the other layers closed by `close`.
constexpr float kPeaksBottom = -3;

Color pick(const std::vector<Color>& list, int stage, Color fallback) {
    // Has to come first: with no entries the upper bound below would be -1, under the lower bound,
    // which `std::clamp` does not allow.
    if (list.empty()) return fallback;
    // Stages count from 1 and the index from 0. With three entries, stage 0 takes the first and
    // stage 5 the last; a list of one entry serves all stages.
    return list[static_cast<std::size_t>(std::clamp(stage - 1, 0, static_cast<int>(list.size()) - 1))];
}

void close(std::vector<Vec2>& pts, float width, float bottom = kBottom) {
    pts.push_back({width / 2, bottom});
    pts.push_back({-width / 2, bottom});
}

/// A ridge of rolling hills: the top edge is a sum of two waves.
std::vector<Vec2> ridge(float width, float height, float wavelength, float phase) {
    std::vector<Vec2> pts;
    // 97 points, both ends included: a width of 240 puts them 2.5 units apart, so a wavelength
    // much shorter than the 3.2 used below would show as corners.
    const int n = 96;
    for (int i = 0; i <= n; ++i) {
        const float x = -width / 2 + width * static_cast<float>(i) / n;
        // The weights add up to 1, so the edge stays within `height` of the layer's origin. The
        // second wave is shorter by 0.43 and shifted by twice the phase, which keeps the hills
        // from looking evenly spaced.
        const float y =
            height * (0.6f * std::sin(x / wavelength + phase) + 0.4f * std::sin(x / (wavelength * 0.43f) + 2 * phase));
        pts.push_back({x, y});
    }
    close(pts, width);
    return pts;
}

/// Far peaks: straight slopes between summits and saddles of random heights.
std::vector<Vec2> peaks(float width, Dice& dice) {
    std::vector<Vec2> pts;
    for (float x = -width / 2; x < width / 2; x += dice.range(2.5f, 5.0f)) {
        pts.push_back({x, dice.range(0.2f, 1.0f)});
        // The summit lies at most 2.2 past its saddle and the next saddle at least 2.5, so the
        // points stay in order from left to right. The cap keeps a last summit from passing the
        // right edge.
        pts.push_back({std::min(x + dice.range(1.0f, 2.2f), width / 2), dice.range(1.8f, 4.2f)});
    }
    pts.push_back({width / 2, 0.5f});
    close(pts, width, kPeaksBottom);
    return pts;
}

/// Islands along the sea: hills that dip under the water line between them, with tree silhouettes
/// (pointed firs and round crowns) standing on the land.
std::vector<Vec2> islands(float width, float seaLevel, Dice& dice) {
    std::vector<Vec2> pts;
    const float step = 1.5f;
    float nextTree = -width / 2 + dice.range(0.5f, 2.0f);
    for (float x = -width / 2; x <= width / 2; x += step) {
        const float land = 1.3f * std::sin(x / 7.3f) + 0.7f * std::sin(x / 2.9f + 1.1f) + 0.4f;
        // Land below the water line is flattened to 0.4 of its depth: with `seaLevel` -1.6, a land
        // value of 1 gives -0.6 and a value of -1 gives -2.0.
        const float y = seaLevel + (land > 0 ? land : land * 0.4f);
        pts.push_back({x, y});
        if (x >= nextTree && land > 0.25f && x + 1 < width / 2) {
            // Both values are drawn for both kinds of tree, though only the fir uses h.
            const float h = dice.range(0.7f, 1.5f), half = dice.range(0.3f, 0.6f);
            if (dice.next() < 0.55f) {
                pts.push_back({x + 0.1f, y + 0.2f});
                pts.push_back({x + 0.1f + half, y + h});
                pts.push_back({x + 0.1f + 2 * half, y + 0.2f});
            } else {
                // The crown is half an ellipse from left to right: with half = 0.5 its ends are
                // 0.3 above the land and its top 0.9.
                for (int k = 0; k <= 6; ++k) {
                    const float t = 3.14159265f * (1 - static_cast<float>(k) / 6);
                    pts.push_back(
                        {x + 0.1f + half * (1 + std::cos(t)), y + 0.1f + half * 0.4f + half * 1.2f * std::sin(t)});
                }
            }
            // Takes the tree's width into account, less the step that the loop adds itself, so the
            // next land point falls on the tree's right edge. With half = 0.5 the tree ends at x +
            // 1.1; x goes back by 0.4 here and the loop's 1.5 brings it to x + 1.1.
            x += 2 * half + 0.1f - step;
            nextTree = x + dice.range(0.5f, 4.0f);
        }
    }
    close(pts, width);
    return pts;
}

/// Leaves and ferns along the bottom of the view: a band of round bumps and blades.
std::vector<Vec2> fronds(float width, Dice& dice) {
    std::vector<Vec2> pts;
    for (float x = -width / 2; x < width / 2;) {
        const float w = dice.range(0.8f, 1.8f), h = dice.range(0.3f, 0.9f);
        // Four points make a bump with a flat top: w = 1.6 and h = 0.6 put the shoulders at x +
        // 0.4 and x + 1.2, about 0.52 high. Both ends are at 0, so bumps join without a step.
        for (int k = 0; k <= 3; ++k) {
            const float t = 3.14159265f * (1 - static_cast<float>(k) / 3);
            pts.push_back({x + w / 2 * (1 + std::cos(t)), h * std::sin(t)});
        }
        x += w;
    }
    pts.push_back({width / 2, 0});
    pts.push_back({width / 2, -4});
    pts.push_back({-width / 2, -4});
    return pts;
}

} // namespace

void StageLook::awake() {
    if (stage < 1 || stage > 3)
        Log::warning("StageLook on \"", gameObject().name(), "\": stage ", stage, " is not 1 to 3; using the nearest");
    // Shifts the near hills' waves, which use no dice, so that they too differ from stage to
    // stage.
    const float phase = static_cast<float>(stage) * 1.7f;
    // The mountains, far hills and foliage share this sequence in child order; adding a draw to
    // one changes the layers after it.
    Dice dice{static_cast<std::uint32_t>(stage) * 7919u + 17u};
    for (SceneObject* child : gameObject().children()) {
        const std::string& name = child->name();
        if (name == "Clouds") {
            for (SceneObject* cloud : child->children())
                for (SceneObject* puff : cloud->children())
                    if (auto* s = puff->getComponent<SpriteRenderer>())
                        s->sprite.fill = pick(clouds, stage, {255, 255, 255, 255});
            continue;
        }
        if (name == "FullMoon") {
            // Handled before the renderer check, so the moon can be a plain parent object.
            child->setActive(stage == 3);
            continue;
        }
        auto* s = child->getComponent<SpriteRenderer>();
        // The names below need a renderer; a child without one is passed over without a message.
        if (!s) continue;
        if (name == "Sky") {
            s->sprite.fill = pick(skyTop, stage, {120, 190, 240, 255});
            s->sprite.gradientColor = pick(skyBottom, stage, {220, 240, 255, 255});
        } else if (name == "Sun") {
            s->sprite.fill = pick(sun, stage, {255, 244, 200, 255});
            for (SceneObject* halo : child->children())
                if (auto* h = halo->getComponent<SpriteRenderer>())
                    h->sprite.fill = s->sprite.fill.withAlpha(h->sprite.fill.alphaF());
        } else if (name == "Mountains") {
            s->sprite.fill = pick(mountains, stage, {160, 190, 220, 255});
            s->sprite.shape.points = peaks(width, dice);
        } else if (name == "Sea") {
            s->sprite.fill = pick(sea, stage, {110, 180, 220, 255});
            s->sprite.gradientColor = pick(seaDeep, stage, {60, 120, 170, 255});
        } else if (name == "FarHills") {
            s->sprite.fill = pick(farHills, stage, {140, 200, 150, 255});
            s->sprite.shape.points = islands(width, seaLevel, dice);
        } else if (name == "NearHills") {
            s->sprite.fill = pick(nearHills, stage, {90, 170, 90, 255});
            s->sprite.shape.points = ridge(width, 1.1f, 3.2f, phase + 2.1f);
        } else if (name == "Foliage") {
            s->sprite.fill = pick(foliage, stage, {40, 110, 50, 255});
            s->sprite.shape.points = fronds(width, dice);
        }
    }
}

} // namespace bq
