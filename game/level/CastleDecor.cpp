/*
 * Builds six kinds of castle ornament out of flat-coloured triangles. bake() writes the rigid
 * shapes into the picture its caller passes in, and keeps cloth and flame here as points with a
 * rest position, a sway and a phase. draw() then moves those points along a shared wave, at the
 * speed bake() rolled, and emits the triangles that join them. Until a bake has laid out a banner
 * or a torch, the triangle list is empty and draw() returns at once.
 */
#include "game/level/CastleDecor.hpp"

#include <array>
#include <cmath>

#include "game/common/Dice.hpp"
#include "platform/render/Affine2.hpp"
#include "platform/render/DrawList.hpp"

namespace bq {

namespace {
// Each name needs its own branch in bake(). A name without one would pass knownKind() yet lay out
// nothing and report a reach of 0.
constexpr std::array<const char*, 6> kKinds{"banner", "torch", "shield", "window", "statue", "flowerpot"};
// A plain strip therefore has 6 pairs of points and 10 triangles; a forked one has 13 points and
// 11 triangles.
constexpr int kClothRows = 5;
Color darker(Color c, float t) { return Color::lerp(c, {20, 16, 24, 255}, t); }
Color lighter(Color c, float t) { return Color::lerp(c, {255, 255, 240, 255}, t); }
} // namespace

bool CastleDecor::knownKind(const std::string& kind) {
    for (const char* name : kKinds)
        if (kind == name) return true;
    return false;
}

void CastleDecor::clear() {
    points_.clear();
    triangles_.clear();
}

// Triangles refer to points by the index returned here, which stays good when the vector grows and
// moves its contents.
int CastleDecor::point(Vec2 rest, Vec2 sway, float phase, Color color) {
    points_.push_back({rest, sway, phase, color});
    return static_cast<int>(points_.size()) - 1;
}

// Steps from the root to the free end, adding a left and a right point per row and joining them to
// the previous pair with two triangles. `along` and `across` should be unit vectors, since length,
// width and stir multiply them directly.
void CastleDecor::cloth(Vec2 root, Vec2 along, Vec2 across, float length, float width, float taper, bool forked,
                        Color color, float stir) {
    int prevL = -1, prevR = -1;
    for (int i = 0; i <= kClothRows; ++i) {
        const float t = static_cast<float>(i) / kClothRows;
        // Half the width at this row. With width 0.24 and taper 1 it runs from 0.12 at the root to
        // 0 at the end, where both points meet and the strip closes to a tip.
        const float w = width * (1 - taper * t) / 2;
        const Vec2 centre{root.x + along.x * length * t, root.y + along.y * length * t};
        // Scaling by t pins the root, so cloth stays attached to its pole while the end swings
        // furthest.
        const Vec2 sway{across.x * stir * t, across.y * stir * t};
        // The phase falls by 2.2 radians along the strip, which makes the wave travel from the
        // root towards the free end.
        const float phase = -2.2f * t;
        const int l = point({centre.x - across.x * w, centre.y - across.y * w}, sway, phase, color);
        const int r = point({centre.x + across.x * w, centre.y + across.y * w}, sway, phase, color);
        if (prevL >= 0) {
            triangles_.push_back({prevL, prevR, r});
            triangles_.push_back({prevL, r, l});
        }
        prevL = l;
        prevR = r;
    }
    if (forked) {
        // A notch cut into the free end: its last quad becomes two tails round a point drawn back.
        const float t = 1.0f - 0.5f / static_cast<float>(kClothRows);
        // With five rows t is 0.9, so the notch lies halfway up the last row. It takes the sway
        // and phase the strip has at that height and moves in step with the cloth around it.
        const Vec2 notch{root.x + along.x * length * t, root.y + along.y * length * t};
        const int n = point(notch, {across.x * stir * t, across.y * stir * t}, -2.2f * t, color);
        // Points were added in left and right pairs, so the row before sits two indices back. In
        // the first strip the last pair is 10 and 11, the pair before it 8 and 9, and the notch
        // 12.
        const int beforeL = prevL - 2, beforeR = prevR - 2;
        // The two newest triangles are the final quad. They must go before the three below replace
        // them, or the wedge between the tails would stay filled.
        triangles_.pop_back();
        triangles_.pop_back();
        triangles_.push_back({beforeL, n, prevL});
        triangles_.push_back({beforeR, prevR, n});
        triangles_.push_back({beforeL, beforeR, n});
    }
}

// Replaces the moving parts of an earlier bake but adds to `still`, which the caller has to empty.
// The result is a culling radius in world units, 0 for an unknown kind.
float CastleDecor::bake(const std::string& kind, float scale, bool flip, const Colours& c, Dice& dice,
                        TrianglePicture& still) {
    clear();
    const float s = scale > 0 ? scale : 1, f = flip ? -1.0f : 1.0f;
    // Positions are mirrored through f, whereas r below leaves sizes positive.
    auto at = [&](float x, float y) { return Vec2{x * s * f, y * s}; };
    auto r = [&](float x, float y) { return Vec2{x * s, y * s}; };
    // Rolled before the kind is looked at, so each kind uses up one number here. Adding or moving
    // a roll changes what a given seed looks like.
    speed_ = dice.range(2.4f, 3.4f);
    if (kind == "banner") {
        // A pole with a crossbar: a long banner hangs from the bar and a pennant flies from the top.
        const float h = 2.2f;
        still.quad(at(-0.04f, 0), at(0.04f, 0), at(0.04f, h), at(-0.04f, h), c.pole);
        still.quad(at(-0.45f, h - 0.2f), at(0.45f, h - 0.2f), at(0.45f, h - 0.14f), at(-0.45f, h - 0.14f), c.pole);
        still.blob(at(0, h + 0.05f), r(0.07f, 0.07f), c.trim, 8);
        still.quad(at(-0.4f, h - 0.28f), at(0.4f, h - 0.28f), at(0.4f, h - 0.2f), at(-0.4f, h - 0.2f), c.trim);
        // cloth() takes world units, so lengths carry s by hand while the root gets it from at().
        // Strips are drawn in the order they are added: the banner, its stripe, then the pennant.
        cloth(at(0, h - 0.28f), {0, -1}, {1, 0}, 1.15f * s, 0.78f * s, 0.0f, true, c.cloth, 0.08f * s);
        cloth(at(0, h - 0.75f), {0, -1}, {1, 0}, 0.45f * s, 0.12f * s, 0.6f, false, c.trim, 0.07f * s);
        // A direction does not pass through at(), so the flip is given as f. The pennant streams
        // sideways and sways up and down.
        cloth(at(0.03f, h - 0.02f), {f, 0}, {0, 1}, 0.75f * s, 0.24f * s, 1.0f, false, lighter(c.cloth, 0.15f),
              0.14f * s);
        // The pennant's tip swings highest, to about 0.78 across and 2.37 up, some 2.49 from the
        // foot; 2.6 covers it.
        return (h + 0.4f) * s;
    }
    if (kind == "torch") {
        // An iron bracket on the wall behind, a handle, and a flame that flickers.
        still.quad(at(-0.12f, 0.55f), at(0.12f, 0.55f), at(0.12f, 0.62f), at(-0.12f, 0.62f), darker(c.stone, 0.6f));
        still.quad(at(-0.05f, 0.1f), at(0.05f, 0.1f), at(0.07f, 0.85f), at(-0.07f, 0.85f), c.pole);
        still.quad(at(-0.11f, 0.85f), at(0.11f, 0.85f), at(0.09f, 0.97f), at(-0.09f, 0.97f), darker(c.stone, 0.5f));
        still.blob(at(0, 1.12f), r(0.3f, 0.32f), Color::lerp(c.stone, c.trim, 0.35f), 10);
        cloth(at(0, 0.95f), {0, 1}, {1, 0}, 0.42f * s, 0.26f * s, 0.95f, false, c.cloth, 0.06f * s);
        cloth(at(0, 0.96f), {0, 1}, {1, 0}, 0.24f * s, 0.14f * s, 0.9f, false, c.trim, 0.04f * s);
        // Replaces the speed rolled above with one about three to four times quicker, so the same
        // strips flicker like fire instead of waving. Both flames share it and sway in step.
        speed_ = dice.range(9.0f, 12.0f);
        return 1.5f * s;
    }
    if (kind == "shield") {
        // A heater shield hung on the wall: a gold rim, the field and a chevron.
        const float w = 0.42f, top = 0.9f, mid = 0.45f, tip = 0.05f;
        // Later shapes cover earlier ones: the rim goes first, 0.05 wider than the field laid over
        // it, and shows as a border.
        still.quad(at(-w - 0.05f, mid), at(w + 0.05f, mid), at(w + 0.05f, top + 0.05f), at(-w - 0.05f, top + 0.05f),
                   c.trim);
        still.triangle(at(-w - 0.05f, mid), at(0, tip - 0.06f), at(w + 0.05f, mid), c.trim);
        still.quad(at(-w, mid), at(w, mid), at(w, top), at(-w, top), c.cloth);
        still.triangle(at(-w, mid), at(0, tip), at(w, mid), c.cloth);
        still.quad(at(-w, 0.42f), at(0, 0.72f), at(0, 0.6f), at(-w, 0.3f), lighter(c.trim, 0.2f));
        still.quad(at(0, 0.72f), at(w, 0.42f), at(w, 0.3f), at(0, 0.6f), lighter(c.trim, 0.2f));
        still.quad(at(-w, top - 0.08f), at(w, top - 0.08f), at(w, top), at(-w, top), lighter(c.cloth, 0.25f));
        return 1.2f * s;
    }
    if (kind == "window") {
        // An arched window in its stone frame, sky-blue glass and a cross of lead.
        const Color frame = lighter(c.stone, 0.25f), glass{88, 140, 210, 255};
        still.quad(at(-0.4f, 0), at(0.4f, 0), at(0.4f, 0.9f), at(-0.4f, 0.9f), frame);
        still.dome(at(0, 0.9f), r(0.4f, 0.4f), frame, 10);
        still.quad(at(-0.3f, 0.08f), at(0.3f, 0.08f), at(0.3f, 0.9f), at(-0.3f, 0.9f), glass);
        still.dome(at(0, 0.9f), r(0.3f, 0.3f), glass, 10);
        still.quad(at(-0.3f, 0.08f), at(0.05f, 0.08f), at(0.3f, 1.05f), at(-0.05f, 1.05f), lighter(glass, 0.25f));
        still.quad(at(-0.025f, 0.08f), at(0.025f, 0.08f), at(0.025f, 1.2f), at(-0.025f, 1.2f), darker(c.stone, 0.5f));
        still.quad(at(-0.3f, 0.62f), at(0.3f, 0.62f), at(0.3f, 0.67f), at(-0.3f, 0.67f), darker(c.stone, 0.5f));
        still.quad(at(-0.45f, -0.06f), at(0.45f, -0.06f), at(0.45f, 0.04f), at(-0.45f, 0.04f), c.stone);
        return 1.4f * s;
    }
    if (kind == "statue") {
        // A knight of stone on a plinth, sword held up.
        const Color shade = darker(c.stone, 0.25f), lit = lighter(c.stone, 0.2f);
        still.quad(at(-0.42f, 0), at(0.42f, 0), at(0.42f, 0.35f), at(-0.42f, 0.35f), shade);
        still.quad(at(-0.48f, 0.35f), at(0.48f, 0.35f), at(0.48f, 0.43f), at(-0.48f, 0.43f), lit);
        still.quad(at(-0.26f, 0.43f), at(0.26f, 0.43f), at(0.18f, 1.25f), at(-0.18f, 1.25f), c.stone);
        // Shares the slanting right edge of the body, 0.26 to 0.18, so the shadow follows the
        // outline exactly.
        still.quad(at(0.02f, 0.43f), at(0.26f, 0.43f), at(0.18f, 1.25f), at(0.02f, 1.25f), shade);
        still.blob(at(0, 1.42f), r(0.15f, 0.17f), c.stone, 10);
        still.quad(at(-0.16f, 1.4f), at(0.16f, 1.4f), at(0.16f, 1.44f), at(-0.16f, 1.44f), shade);
        still.quad(at(0.16f, 1.1f), at(0.24f, 1.16f), at(0.38f, 1.5f), at(0.3f, 1.54f), c.stone);
        still.quad(at(0.32f, 1.45f), at(0.38f, 1.45f), at(0.4f, 2.15f), at(0.34f, 2.15f), lit);
        still.quad(at(0.24f, 1.5f), at(0.48f, 1.5f), at(0.48f, 1.55f), at(0.24f, 1.55f), shade);
        still.blob(at(-0.3f, 0.95f), r(0.17f, 0.22f), shade, 8);
        return 2.4f * s;
    }
    if (kind == "flowerpot") {
        // A terracotta pot of leaves and flowers on a battlement.
        const Color pot = Color::lerp(c.cloth, {205, 120, 70, 255}, 0.7f);
        still.quad(at(-0.22f, 0), at(0.22f, 0), at(0.28f, 0.35f), at(-0.28f, 0.35f), pot);
        still.quad(at(-0.31f, 0.33f), at(0.31f, 0.33f), at(0.31f, 0.42f), at(-0.31f, 0.42f), lighter(pot, 0.2f));
        still.quad(at(0.05f, 0), at(0.22f, 0), at(0.28f, 0.33f), at(0.08f, 0.33f), darker(pot, 0.2f));
        for (int i = 0; i < 4; ++i) {
            // The four clumps stand at -0.2, -0.07, 0.06 and 0.19, with the second and fourth
            // darker so that neighbours stand apart.
            const float x = -0.2f + 0.13f * static_cast<float>(i);
            still.dome(at(x, 0.4f), r(0.12f, dice.range(0.18f, 0.28f)),
                       darker(c.leaf, 0.2f * static_cast<float>(i % 2)), 6);
        }
        for (int i = 0; i < 3; ++i) {
            const Vec2 centre{-0.16f + 0.16f * static_cast<float>(i), dice.range(0.62f, 0.75f)};
            for (int k = 0; k < 5; ++k) {
                // Five petals, 72 degrees apart; the centre is laid after them and covers their
                // inner ends.
                const float t = 6.2831853f * static_cast<float>(k) / 5;
                still.blob(at(centre.x + 0.05f * std::cos(t), centre.y + 0.05f * std::sin(t)), r(0.045f, 0.045f),
                           c.petal, 6);
            }
            still.blob(at(centre.x, centre.y), r(0.03f, 0.03f), c.trim, 6);
        }
        return 0.9f * s;
    }
    return 0;
}

void CastleDecor::draw(DrawList& list, const Affine2& local, float time) {
    if (triangles_.empty()) return;
    // Combines both steps once, local to world and world to pixels, so each point needs a single
    // transform.
    const Affine2 m = list.worldToPixels().after(local);
    // Triangle indices count from 0 within this ornament, and base shifts them to where its
    // vertices start in the list. Points must therefore be emitted in stored order, with none
    // skipped.
    const int base = list.use(nullptr, true);
    for (const Point& p : points_) {
        // The second, faster sine makes the motion less regular. Together they reach at most 1.35,
        // so a point may travel 1.35 times its sway.
        const float wave = std::sin(time * speed_ + p.phase) + 0.35f * std::sin(time * speed_ * 1.7f + p.phase * 2);
        list.vertex(m.apply({p.rest.x + p.sway.x * wave, p.rest.y + p.sway.y * wave}), p.color);
    }
    for (const Triangle& t : triangles_)
        list.triangle(base + t.a, base + t.b, base + t.c);
}

} // namespace bq
