/*
 * Gives portals with a common exit the same colour and arm count, and draws a swirl at the portal
 * and a ring at its exit. `start` finds the pair number by sorting the exits of the level, tints
 * the sprites and calls `bake`, which builds both pictures once around the origin. `draw` then
 * only places them, turning the swirl by the clock. The pair is fixed at start, while the ring
 * follows the exit's current position.
 */
#include "game/level/PortalLook.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/level/Portal.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Affine2.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(PortalLook) { type.base("Renderer"); }

namespace {
constexpr float kTurn = 1.6f;        // radians a second
constexpr float kRadius = 0.72f;     // world units: the swirl's reach, inside the drawn disc
constexpr float kExitRadius = 0.55f; // world units
constexpr float kSamePlace = 0.05f;  // world units: exits closer than this are one place

Color darker(Color c, float t) { return Color::lerp(c, {16, 10, 30, 255}, t); }
Color lighter(Color c, float t) { return Color::lerp(c, {255, 255, 255, 255}, t); }

// Sorts by x, then by y, treating differences up to `kSamePlace` as none. Two points are one place
// when neither comes before the other.
bool before(Vec2 p, Vec2 q) {
    if (std::fabs(p.x - q.x) > kSamePlace) return p.x < q.x;
    if (std::fabs(p.y - q.y) > kSamePlace) return p.y < q.y;
    return false;
}

// A ring of `sides` quads between two radii.
void ring(TrianglePicture& pic, float inner, float outer, Color color, int sides) {
    for (int i = 0; i < sides; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vec2 u0{std::cos(a0), std::sin(a0)}, u1{std::cos(a1), std::sin(a1)};
        pic.quad(u0 * inner, u0 * outer, u1 * outer, u1 * inner, color);
    }
}
} // namespace

const std::array<Color, PortalLook::kPairs>& PortalLook::palette() {
    // Far apart in hue and in lightness, and none of them the red of a hazard or the green of the ground.
    static const std::array<Color, kPairs> colours{Color{150, 90, 255, 255}, Color{40, 205, 235, 255},
                                                   Color{255, 170, 30, 255}, Color{255, 90, 205, 255},
                                                   Color{235, 235, 250, 255}};
    return colours;
}

void PortalLook::start() {
    portal_ = Handle<Portal>(gameObject().getComponent<Portal>());
    if (!portal_) {
        Log::error("PortalLook on \"", gameObject().name(), "\": no Portal beside it; drawn as a plain swirl");
    } else if (const SceneObject* mine = portal_->exit.get()) {
        std::vector<Vec2> places;
        // Gathers the exits of the portals found, so that portals sorting the same list agree on
        // the numbers; those without an exit add nothing.
        for (const Portal* p : Engine::current().findObjectsOfType<Portal>(true))
            if (const SceneObject* e = p->exit.get()) places.push_back(e->transform().position().xy());
        std::sort(places.begin(), places.end(), before);
        const Vec2 here = mine->transform().position().xy();
        int index = 0;
        for (std::size_t i = 0; i < places.size(); ++i) {
            // The index grows only when the place changes. For exits at x 0, 0, 4 and 9 on one
            // height, a portal leading to 4 skips the repeated 0 and gets pair 1.
            if (i > 0 && before(places[i - 1], places[i])) ++index;
            if (!before(places[i], here) && !before(here, places[i])) break;
        }
        pair_ = index;
    }
    const Color c = pairColour();
    exitColour_ = c;
    // The prefab's discs take the pair's colour, so the whole portal reads as one.
    if (auto* disc = gameObject().getComponent<SpriteRenderer>()) {
        disc->sprite.fill = darker(c, 0.55f);
        disc->sprite.outlineColor = lighter(c, 0.45f);
    }
    for (int i = 0; i < gameObject().childCount(); ++i)
        if (auto* glow = gameObject().child(i)->getComponent<SpriteRenderer>())
            glow->sprite.fill = lighter(c, 0.5f).withAlpha(0.45f);
    // Must follow the choice of `pair_`, as both the colour and the number of arms come from it.
    bake();
}

void PortalLook::bake() {
    const Color c = pairColour();
    swirl_.clear();
    // Gives 2, 3 or 4 arms. Colours repeat after five pairs but arms after three, so pair 5 has
    // the colour of pair 0 with 4 arms instead of 2, and the combination first repeats at pair 15.
    const int arms = 2 + pair_ % 3;
    constexpr int steps = 7;
    for (int arm = 0; arm < arms; ++arm) {
        const float start = 6.2831853f * static_cast<float>(arm) / static_cast<float>(arms);
        for (int s = 0; s < steps; ++s) {
            // A wedge that winds a half turn outwards and thickens as it goes.
            const float t0 = static_cast<float>(s) / steps, t1 = static_cast<float>(s + 1) / steps;
            const float a0 = start + t0 * 3.1415927f, a1 = start + t1 * 3.1415927f;
            // The middle line runs from 0.08 to 0.80 and the half width from 0.03 to 0.17, so an
            // arm ends 0.97 from the centre.
            const float r0 = 0.08f + t0 * kRadius, r1 = 0.08f + t1 * kRadius;
            const float w0 = 0.03f + 0.14f * t0, w1 = 0.03f + 0.14f * t1;
            const Vec2 u0{std::cos(a0), std::sin(a0)}, u1{std::cos(a1), std::sin(a1)};
            swirl_.quad(u0 * (r0 - w0), u0 * (r0 + w0), u1 * (r1 + w1), u1 * (r1 - w1), lighter(c, 0.25f + 0.5f * t0));
        }
    }
    swirl_.blob({0, 0}, {0.16f, 0.16f}, {255, 255, 255, 235}, 10);

    ring_.clear();
    // The dark band spans 0.61 to 0.71 and the coloured one 0.49 to 0.61, so they meet without
    // overlapping.
    ring(ring_, kExitRadius + 0.06f, kExitRadius + 0.16f, darker(c, 0.5f), 16);
    ring(ring_, kExitRadius - 0.06f, kExitRadius + 0.06f, c, 16);
    for (int i = 0; i < arms; ++i) {
        // Ticks as many as the swirl's arms, pointing out: where the ball comes from the portal.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(arms) + 1.5707963f;
        const Vec2 u{std::cos(a), std::sin(a)}, side{-u.y, u.x};
        ring_.triangle(u * 0.22f + side * 0.1f, u * 0.42f, u * 0.22f - side * 0.1f, lighter(c, 0.3f));
    }
}

void PortalLook::draw(DrawList& list) {
    const Affine2 pose = Affine2::renderOf(transform());
    // At scale 1 the margin makes the tested radius 1.02, enough for arms that reach 0.97.
    if (list.visible({pose.tx, pose.ty}, kRadius * pose.scale() + 0.3f)) {
        const float a = -Time::time() * kTurn, ca = std::cos(a), sa = std::sin(a);
        // The turn is applied first, about the swirl's own centre, and the portal's pose after it.
        // A full turn takes about 3.9 seconds.
        swirl_.draw(list, pose.after(Affine2{ca, sa, -sa, ca, 0, 0}), false);
    }
    const Portal* p = portal_.get();
    const SceneObject* e = p ? p->exit.get() : nullptr;
    if (!e) return;
    const Vec2 at = e->transform().position().xy();
    // Tested apart from the swirl, so the ring shows even when the portal is out of view. Its
    // matrix holds only a shift, so the portal's scale and rotation do not affect it.
    if (list.visible(at, kExitRadius + 0.3f)) ring_.draw(list, Affine2{1, 0, 0, 1, at.x, at.y}, false);
}

} // namespace bq
