/*
 * Draws the night scenery as flat coloured shapes. bake() picks the branch for the Decor's kind,
 * lays its shapes down from back to front in units of size 1, and returns a reach a little beyond
 * the farthest corner. The other methods answer from the kind's name alone. A new kind needs both
 * an entry in kKinds and a branch in bake(), since nothing ties the two together.
 */
#include "game/level/NightDecor.hpp"

#include <array>
#include <cmath>

#include "game/level/Decor.hpp"

namespace bq {

namespace {
constexpr std::array<const char*, 6> kKinds{"lantern", "pine", "glowmushroom", "fence", "signpost", "owl"};
// Mixes towards a deep night blue rather than black; t is the share of it, so 0.4 keeps 60% of the
// colour.
Color darker(Color c, float t) { return Color::lerp(c, {12, 10, 28, 255}, t); }
Color lighter(Color c, float t) { return Color::lerp(c, {236, 240, 255, 255}, t); }
} // namespace

bool NightDecor::knows(const std::string& kind) {
    for (const char* name : kKinds)
        if (kind == name) return true;
    return false;
}

bool NightDecor::glows(const std::string& kind) { return kind == "lantern" || kind == "glowmushroom"; }

// Anything but a lantern gets the mushroom's height, so ask glows() first.
float NightDecor::glowHeight(const std::string& kind) { return kind == "lantern" ? 1.05f : 0.2f; }

float NightDecor::bake(const Decor& d, TrianglePicture& pic, Dice& dice, float s, float f) {
    const std::string& kind = d.kind;
    // Points take the flip and the scale: with s = 2 and f = -1, (0.2, 0.86) lands at (-0.4,
    // 1.72).
    auto at = [&](float x, float y) { return Vec2{x * s * f, y * s}; };
    // Radii take the scale only, since a mirrored one would turn negative.
    auto r = [&](float x, float y) { return Vec2{x * s, y * s}; };
    if (kind == "lantern") {
        pic.quad(at(-0.05f, 0), at(0.05f, 0), at(0.04f, 0.92f), at(-0.04f, 0.92f), d.bark);
        pic.quad(at(-0.04f, 0.88f), at(0.22f, 0.88f), at(0.22f, 0.93f), at(-0.04f, 0.93f), d.bark);
        // The lamp hangs from the arm: a cap, the lit glass, a foot.
        const float x = 0.2f;
        pic.triangle(at(x - 0.11f, 0.86f), at(x + 0.11f, 0.86f), at(x, 0.95f), darker(d.stone, 0.4f));
        pic.quad(at(x - 0.08f, 0.7f), at(x + 0.08f, 0.7f), at(x + 0.09f, 0.86f), at(x - 0.09f, 0.86f), d.heart);
        pic.quad(at(x - 0.02f, 0.7f), at(x + 0.02f, 0.7f), at(x + 0.02f, 0.86f), at(x - 0.02f, 0.86f),
                 lighter(d.heart, 0.6f));
        pic.quad(at(x - 0.09f, 0.67f), at(x + 0.09f, 0.67f), at(x + 0.08f, 0.7f), at(x - 0.08f, 0.7f),
                 darker(d.stone, 0.4f));
        pic.quad(at(-0.1f, 0), at(0.1f, 0), at(0.07f, 0.06f), at(-0.07f, 0.06f), darker(d.bark, 0.3f));
        return 1.2f * s;
    }
    if (kind == "pine") {
        // One roll sets the whole tree. At h = 2 the boughs start at 0.3, 0.7, 1.1 and 1.5 and
        // each rises 0.72, so neighbours overlap; the top ends at 2.22, inside the reach of 2.5.
        const float h = dice.range(1.8f, 2.4f);
        pic.quad(at(-0.08f, 0), at(0.08f, 0), at(0.06f, 0.5f), at(-0.06f, 0.5f), d.bark);
        for (int i = 0; i < 4; ++i) {
            const float base = 0.3f + h * 0.2f * static_cast<float>(i), w = 0.62f - 0.12f * static_cast<float>(i);
            const float tip = base + h * 0.36f;
            pic.triangle(at(-w, base), at(w, base), at(0, tip), d.leafShade);
            // The moonlit side of each bough.
            pic.triangle(at(0, base + 0.05f), at(w, base), at(0, tip), d.leaf);
        }
        return (h + 0.5f) * s;
    }
    if (kind == "glowmushroom") {
        const std::array<Vec2, 3> caps{Vec2{-0.16f, 0.22f}, Vec2{0.05f, 0.32f}, Vec2{0.2f, 0.16f}};
        for (const Vec2 c : caps) {
            // Rolled per mushroom, so the caps differ; a further roll here would shift whatever
            // the same Dice gives afterwards.
            const float w = dice.range(0.1f, 0.14f);
            pic.quad(at(c.x - 0.03f, 0), at(c.x + 0.03f, 0), at(c.x + 0.025f, c.y), at(c.x - 0.025f, c.y),
                     lighter(d.stone, 0.5f));
            // Starts 0.02 below the stalk's top so that no gap shows between them.
            pic.dome(at(c.x, c.y - 0.02f), r(w, w * 0.8f), d.cap, 8);
            pic.blob(at(c.x - w * 0.3f, c.y + w * 0.3f), r(0.025f, 0.02f), lighter(d.cap, 0.7f), 5);
        }
        return 0.6f * s;
    }
    if (kind == "fence") {
        for (const float x : {-0.75f, 0.0f, 0.75f}) {
            pic.quad(at(x - 0.05f, 0), at(x + 0.05f, 0), at(x + 0.05f, 0.62f), at(x - 0.05f, 0.62f), d.plank);
            pic.triangle(at(x - 0.05f, 0.62f), at(x + 0.05f, 0.62f), at(x, 0.7f), d.plank);
        }
        for (const float y : {0.2f, 0.45f}) {
            // The rails run 0.1 past the outer posts' centres. Their far top corner (0.85, 0.52)
            // is just under 1 from the origin, which the reach of 1.0 covers.
            pic.quad(at(-0.85f, y), at(0.85f, y), at(0.85f, y + 0.07f), at(-0.85f, y + 0.07f), darker(d.plank, 0.2f));
            pic.quad(at(-0.85f, y + 0.05f), at(0.85f, y + 0.05f), at(0.85f, y + 0.07f), at(-0.85f, y + 0.07f),
                     lighter(d.plank, 0.3f));
        }
        return 1.0f * s;
    }
    if (kind == "signpost") {
        pic.quad(at(-0.05f, 0), at(0.05f, 0), at(0.05f, 1.1f), at(-0.05f, 1.1f), d.bark);
        // Two boards: the upper one points on along the course, the lower one back.
        pic.quad(at(-0.25f, 0.8f), at(0.32f, 0.8f), at(0.32f, 1.02f), at(-0.25f, 1.02f), d.plank);
        // Mirroring swaps the ways the boards point: with f = -1 this tip moves from x = 0.47 to
        // -0.47.
        pic.triangle(at(0.32f, 0.78f), at(0.47f, 0.91f), at(0.32f, 1.04f), d.plank);
        pic.quad(at(-0.32f, 0.48f), at(0.25f, 0.48f), at(0.25f, 0.7f), at(-0.32f, 0.7f), darker(d.plank, 0.15f));
        pic.triangle(at(-0.32f, 0.46f), at(-0.32f, 0.72f), at(-0.47f, 0.59f), darker(d.plank, 0.15f));
        pic.quad(at(-0.25f, 0.99f), at(0.32f, 0.99f), at(0.32f, 1.02f), at(-0.25f, 1.02f), lighter(d.plank, 0.4f));
        return 1.2f * s;
    }
    if (kind == "owl") {
        const Color body = d.plank, belly = lighter(d.plank, 0.35f);
        // Centred as high as its radius, the body rests on the ground line.
        pic.blob(at(0, 0.32f), r(0.26f, 0.32f), body, 12);
        pic.blob(at(0, 0.24f), r(0.16f, 0.2f), belly, 10);
        // Ear tufts, then big round eyes that look a little aside: curious, not staring.
        pic.triangle(at(-0.22f, 0.5f), at(-0.08f, 0.58f), at(-0.2f, 0.7f), body);
        pic.triangle(at(0.22f, 0.5f), at(0.08f, 0.58f), at(0.2f, 0.7f), body);
        for (const float x : {-0.1f, 0.1f}) {
            pic.blob(at(x, 0.46f), r(0.09f, 0.09f), lighter(d.heart, 0.75f), 10);
            // Both pupils shift the same way and the glints a little further, so the eyes look to
            // one side together.
            pic.blob(at(x + 0.02f, 0.455f), r(0.045f, 0.05f), darker(d.bark, 0.7f), 8);
            pic.blob(at(x + 0.035f, 0.475f), r(0.015f, 0.015f), {255, 255, 255, 255}, 5);
        }
        pic.triangle(at(-0.03f, 0.4f), at(0.03f, 0.4f), at(0, 0.34f), d.heart);
        for (const float x : {-0.07f, 0.07f})
            pic.quad(at(x - 0.04f, 0), at(x + 0.04f, 0), at(x + 0.03f, 0.04f), at(x - 0.03f, 0.04f), d.heart);
        return 0.8f * s;
    }
    // An unknown kind leaves the picture as it was and reaches nowhere.
    return 0;
}

} // namespace bq
