/*
 * Draws a small piece of scenery chosen by `kind`, laid out once at the start and varied by seeded
 * dice. bake() fills doodle_ with still triangles, itself or through CastleDecor or NightDecor,
 * and sets reach_, the radius draw() tests for visibility. Castle kinds may also leave moving
 * cloth or flame in castle_, which draw() adds on top at the current time.
 */
#include "game/level/Decor.hpp"

#include <array>
#include <cmath>
#include <cstdint>

#include "game/common/Dice.hpp"
#include "game/level/NightDecor.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Affine2.hpp"
#include "platform/render/DrawList.hpp"

namespace bq {

BQ_COMPONENT(Decor) {
    type.base("Renderer")
        .field("kind", &Decor::kind)
        .field("size", &Decor::size)
        .field("flip", &Decor::flip)
        .field("seed", &Decor::seed)
        .field("leaf", &Decor::leaf)
        .field("leafShade", &Decor::leafShade)
        .field("bark", &Decor::bark)
        .field("petal", &Decor::petal)
        .field("heart", &Decor::heart)
        .field("cap", &Decor::cap)
        .field("stone", &Decor::stone)
        .field("plank", &Decor::plank);
}

namespace {
// These are the kinds bake() lays out itself; the castle and night kinds are listed by their own
// classes.
constexpr std::array<const char*, 6> kKinds{"bush", "flower", "mushroom", "rock", "tree", "sign"};
Color darker(Color c, float t) { return Color::lerp(c, {20, 14, 10, 255}, t); }
Color lighter(Color c, float t) { return Color::lerp(c, {255, 255, 240, 255}, t); }
} // namespace

bool Decor::knownKind(const std::string& k) {
    for (const char* name : kKinds)
        if (k == name) return true;
    return CastleDecor::knownKind(k) || NightDecor::knows(k);
}

void Decor::start() {
    // An unknown kind is reported but not fatal: bake() matches no branch, doodle_ stays empty and
    // draw() returns early. The names in the message are written out by hand and must follow the
    // lists behind knownKind().
    if (!knownKind(kind))
        Log::error("Decor on \"", gameObject().name(), "\": field \"kind\" is \"", kind,
                   "\"; expected bush, flower, mushroom, rock, tree, sign, banner, torch, shield, window, statue, "
                   "flowerpot, lantern, pine, glowmushroom, fence, signpost or owl");
    bake();
}

void Decor::bake() {
    doodle_.clear();
    const Vec2 p = transform().position().xy();
    // Without a seed the look comes from the place, rounded to sixteenths of a unit, so an
    // ornament that stays put looks the same on each load.
    Dice dice{seed != 0
                  ? static_cast<std::uint32_t>(seed)
                  : static_cast<std::uint32_t>(std::lround(p.x * 16) * 92837111 ^ std::lround(p.y * 16) * 689287499)};
    const float s = size > 0 ? size : 1, f = flip ? -1.0f : 1.0f;
    auto at = [&](float x, float y) { return Vec2{x * s * f, y * s}; };
    auto r = [&](float x, float y) { return Vec2{x * s, y * s}; };
    // Cleared for all kinds, so cloth from an earlier castle kind cannot linger after a new bake.
    castle_.clear();
    if (CastleDecor::knownKind(kind)) {
        // The colours are matched by position: cap becomes the cloth, heart the trim and bark the
        // pole, followed by stone, leaf and petal. Reordering either list would recolour the
        // castle pieces.
        reach_ = castle_.bake(kind, s, flip, {cap, heart, bark, stone, leaf, petal}, dice, doodle_);
        return;
    }
    if (kind == "bush") {
        // Gives 3, 4 or 5 puffs. Having at least 3 also keeps the division by puffs - 1 below away
        // from zero.
        const int puffs = 3 + static_cast<int>(dice.next() * 2.99f);
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < puffs; ++i) {
                const float x = -0.55f + 1.1f * static_cast<float>(i) / static_cast<float>(puffs - 1);
                // The cosine makes the bush highest in the middle: 0.55 at x = 0 against about
                // 0.39 at the ends, before the random part. Each pass rolls its own heights, so
                // the dark domes behind differ from the light ones.
                const float h = 0.3f + 0.25f * std::cos(x * 2.2f) + dice.range(-0.05f, 0.05f);
                doodle_.dome(at(x, 0), r(0.35f, h + 0.1f), pass == 0 ? leafShade : leaf, 8);
            }
        doodle_.blob(at(-0.15f, 0.4f), r(0.12f, 0.08f), lighter(leaf, 0.3f), 6);
        reach_ = 1.0f * s;
    } else if (kind == "flower") {
        const float h = dice.range(0.35f, 0.55f);
        doodle_.quad(at(-0.025f, 0), at(0.025f, 0), at(0.025f, h), at(-0.025f, h), leafShade);
        doodle_.blob(at(0.08f, h * 0.4f), r(0.08f, 0.035f), leaf, 6);
        for (int i = 0; i < 5; ++i) {
            const float t = 6.2831853f * static_cast<float>(i) / 5;
            doodle_.blob(at(0.08f * std::cos(t), h + 0.08f * std::sin(t)), r(0.065f, 0.065f), petal, 7);
        }
        // Laid after the petals to cover the point where they meet.
        doodle_.blob(at(0, h), r(0.05f, 0.05f), heart, 7);
        reach_ = 0.7f * s;
    } else if (kind == "mushroom") {
        doodle_.quad(at(-0.07f, 0), at(0.07f, 0), at(0.05f, 0.28f), at(-0.05f, 0.28f), lighter(stone, 0.6f));
        doodle_.dome(at(0, 0.25f), r(0.24f, 0.2f), cap, 10);
        doodle_.blob(at(-0.08f, 0.34f), r(0.035f, 0.03f), lighter(cap, 0.9f), 6);
        doodle_.blob(at(0.09f, 0.31f), r(0.03f, 0.025f), lighter(cap, 0.9f), 6);
        reach_ = 0.6f * s;
    } else if (kind == "rock") {
        doodle_.dome(at(0.05f, 0), r(0.5f, 0.38f), darker(stone, 0.3f), 9);
        doodle_.dome(at(-0.05f, 0), r(0.42f, 0.34f), stone, 9);
        doodle_.blob(at(-0.15f, 0.2f), r(0.1f, 0.05f), lighter(stone, 0.35f), 6);
        reach_ = 0.7f * s;
    } else if (kind == "tree") {
        const float h = dice.range(1.6f, 2.1f);
        doodle_.quad(at(-0.13f, 0), at(0.13f, 0), at(0.08f, h), at(-0.08f, h), bark);
        doodle_.quad(at(0.04f, 0), at(0.13f, 0), at(0.08f, h), at(0.03f, h), darker(bark, 0.3f));
        const std::array<Vec2, 5> crowns{Vec2{0, h + 0.2f}, Vec2{-0.45f, h - 0.1f}, Vec2{0.45f, h - 0.05f},
                                         Vec2{-0.2f, h + 0.55f}, Vec2{0.25f, h + 0.5f}};
        for (int pass = 0; pass < 2; ++pass)
            for (const Vec2 c : crowns) {
                // The second pass is 0.08 smaller and shifted up and sideways, which tends to
                // leave the darker first pass showing as shade beneath each crown.
                const float rr = dice.range(0.38f, 0.5f) - 0.08f * static_cast<float>(pass);
                doodle_.blob(at(c.x + 0.04f * static_cast<float>(pass), c.y + 0.05f * static_cast<float>(pass)),
                             r(rr, rr * 0.9f), pass == 0 ? leafShade : leaf, 10);
            }
        // The highest crown sits at h + 0.55 with a half height of at most 0.45, so the tree tops
        // out at h + 1.0, within this reach.
        reach_ = (h + 1.2f) * s;
    } else if (kind == "sign") {
        doodle_.quad(at(-0.05f, 0), at(0.05f, 0), at(0.05f, 0.9f), at(-0.05f, 0.9f), bark);
        // A board pointing on along the course (flip it to point back).
        doodle_.quad(at(-0.35f, 0.55f), at(0.3f, 0.55f), at(0.3f, 0.9f), at(-0.35f, 0.9f), plank);
        doodle_.triangle(at(0.3f, 0.5f), at(0.5f, 0.725f), at(0.3f, 0.95f), plank);
        doodle_.quad(at(-0.35f, 0.55f), at(0.3f, 0.55f), at(0.3f, 0.6f), at(-0.35f, 0.6f), darker(plank, 0.3f));
        reach_ = 1.0f * s;
    } else if (NightDecor::knows(kind)) {
        // s and f are handed on already resolved, so a size of 0 or less has become 1 and the flip
        // a sign.
        reach_ = NightDecor::bake(*this, doodle_, dice, s, f);
    }
}

// The empty test covers castle_ too, which works because each castle kind puts some still shapes
// into doodle_. The moving parts go last so that cloth and flame lie over their pole or handle.
void Decor::draw(DrawList& list) {
    if (doodle_.empty()) return;
    const Affine2 local = Affine2::renderOf(transform());
    if (!list.visible({local.tx, local.ty}, reach_ * local.scale())) return;
    doodle_.draw(list, local, false);
    castle_.draw(list, local, Time::time());
}

} // namespace bq
