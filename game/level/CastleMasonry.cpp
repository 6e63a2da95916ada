/*
 * Lays out the masonry or woodwork of a ground piece once and then draws it from stored triangles.
 * start() calls bake(), which finds the piece's size, seeds the dice and has stone(), bridge() or
 * tower() fill one sketch; tower() itself begins with stone(). The sketch is then sorted into
 * square cells, and draw() skips those out of view. Coordinates are local, with the piece's centre
 * at the origin and y upwards. Fields changed after start() have no effect on the picture, because
 * nothing else here bakes again.
 */
#include "game/level/CastleMasonry.hpp"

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
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(CastleMasonry) {
    type.base("Renderer")
        .field("kind", &CastleMasonry::kind)
        .field("blocks", &CastleMasonry::blocks)
        .field("deep", &CastleMasonry::deep)
        .field("capstone", &CastleMasonry::capstone)
        .field("parapet", &CastleMasonry::parapet)
        .field("moss", &CastleMasonry::moss)
        .field("mossShade", &CastleMasonry::mossShade)
        .field("wood", &CastleMasonry::wood)
        .field("woodShade", &CastleMasonry::woodShade)
        .field("rope", &CastleMasonry::rope)
        .field("slit", &CastleMasonry::slit)
        .field("course", &CastleMasonry::course)
        .field("mossDensity", &CastleMasonry::mossDensity)
        .field("seed", &CastleMasonry::seed);
}

namespace {

// Thinner than this a ground piece reads as a plank rather than a wall of blocks (world units).
constexpr float kPlankThickness = 0.9f;
// Each block is drawn in by this much on all four sides, so neighbours stand 0.07 apart. No mortar
// is painted: the gap shows what lies behind.
constexpr float kJoint = 0.035f; // half a mortar joint, world units
constexpr float kCapstone = 0.3f;
constexpr float kCell = 3; // world units, the side of a cell of triangles drawn together

Color lighter(Color c, float t) { return Color::lerp(c, {255, 252, 240, 255}, t); }

std::uint32_t seedFromPlace(Vec2 p) {
    const auto x = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(p.x * 16)));
    const auto y = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(p.y * 16)));
    return (x * 83492791u) ^ (y * 2654435761u) ^ 0x51ed270bu;
}

} // namespace

// The wall flag wins over size, so even a low wall is a tower. A height of exactly 0.9 still
// counts as a plank.
const char* CastleMasonry::kindFor(Vec2 size, bool wall) {
    if (wall) return "tower";
    return size.y <= kPlankThickness ? "plank" : "stone";
}

void CastleMasonry::start() { bake(); }

/// Triangles as they are laid out, before they are sorted into cells.
struct CastleMasonry::Sketch : TrianglePicture {};

// The size comes from the GroundPiece if there is one, otherwise from the sprite's shape. With
// neither, size_ keeps its initial zero, the check below returns, and draw() finds no cells.
void CastleMasonry::bake() {
    cells_.clear();
    if (const auto* piece = gameObject().getComponent<GroundPiece>())
        size_ = piece->size;
    else if (const auto* sprite = gameObject().getComponent<SpriteRenderer>())
        size_ = sprite->sprite.shape.size;
    if (size_.x <= 0.2f || size_.y <= 0.2f) return;
    // The layouts share this one sequence of rolls, so adding, removing or reordering a roll
    // changes all that follows it for the same seed.
    Dice dice{seed != 0 ? static_cast<std::uint32_t>(seed) : seedFromPlace(transform().position().xy())};
    const float left = -size_.x / 2, right = size_.x / 2, top = size_.y / 2, bottom = -size_.y / 2;
    Sketch sk;
    // Any kind other than "plank" and "tower" is laid out as stone.
    if (kind == "plank")
        bridge(sk, left, right, top, bottom, dice);
    else if (kind == "tower")
        tower(sk, left, right, top, bottom, dice);
    else
        stone(sk, left, right, top, bottom, false, dice);

    // Cells of a few units square, each triangle in the cell of its middle and drawn in laying order
    // within it: a tall tower or a broad piece draws only the cells that may show.
    const int columns = std::max(1, static_cast<int>(std::ceil(size_.x / kCell)));
    // The extra unit makes room above the top edge, where battlements rise 0.3 and bridge posts
    // 0.55. A piece 10 high gets ceil(11 / 3) = 4 rows, counted down from top + 1.
    const int rows = std::max(1, static_cast<int>(std::ceil((size_.y + 1) / kCell)));
    cells_.resize(static_cast<std::size_t>(columns * rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            cells_[static_cast<std::size_t>(r * columns + c)].centre = {
                left + (static_cast<float>(c) + 0.5f) * kCell, top + 1 - (static_cast<float>(r) + 0.5f) * kCell};
    for (const TrianglePicture::Triangle& t : sk.triangles()) {
        const Vec2 mid{(t.a.x + t.b.x + t.c.x) / 3, (t.a.y + t.b.y + t.c.y) / 3};
        // A middle on or past the border goes to the nearest cell instead of indexing outside the
        // vector. At width 6 there are 2 columns, and a middle on the right edge gives 2, clamped
        // to 1.
        const int c = std::clamp(static_cast<int>((mid.x - left) / kCell), 0, columns - 1);
        const int r = std::clamp(static_cast<int>((top + 1 - mid.y) / kCell), 0, rows - 1);
        Cell& cell = cells_[static_cast<std::size_t>(r * columns + c)];
        // A triangle may stick far out of the cell that holds its middle, so the cell's reach
        // grows to its farthest corner. A capstone triangle with corners at x = -6, 6 and 6 has
        // its middle at 2, falls in the cell centred on 1.5 and needs a reach of 7.5.
        for (const Vec2 v : {t.a, t.b, t.c})
            cell.reach = std::max({cell.reach, std::abs(v.x - cell.centre.x), std::abs(v.y - cell.centre.y)});
        cell.picture.triangle(t.a, t.b, t.c, t.color);
    }
    // Cells that received nothing are dropped, so draw() spends no visibility test on them.
    std::erase_if(cells_, [](const Cell& cell) { return cell.picture.empty(); });
}

// Paints from back to front: battlements, capstone, then courses of blocks downwards with their
// moss. With `round` set, blocks are shaded across the width and lose their lit top edge, and no
// moss hangs from the capstone.
void CastleMasonry::stone(Sketch& sk, float left, float right, float top, float bottom, bool round, Dice& dice) {
    const float width = right - left, half = width / 2;
    // Battlements stand behind the walkway, darker, so the top edge the ball rolls on stays plain.
    if (width >= 1.2f) {
        const float merlon = 0.5f, gap = 0.32f, rise = 0.3f;
        // The last merlon needs no gap after it, hence the added gap. At width 4 this gives (3.8 +
        // 0.32) / 0.82, so 5 merlons spanning 3.78, and the row starts 0.11 in from the left to be
        // centred.
        const int n = std::max(1, static_cast<int>((width - 0.2f + gap) / (merlon + gap)));
        const float start = left + (width - (static_cast<float>(n) * (merlon + gap) - gap)) / 2;
        for (int i = 0; i < n; ++i) {
            const float x = start + static_cast<float>(i) * (merlon + gap);
            // The foot starts 0.05 below the top edge and is covered by the capstone laid later,
            // so no seam shows between them.
            sk.quad({x, top - 0.05f}, {x + merlon, top - 0.05f}, {x + merlon, top + rise}, {x, top + rise}, parapet);
            sk.quad({x, top + rise - 0.06f}, {x + merlon, top + rise - 0.06f}, {x + merlon, top + rise},
                    {x, top + rise}, lighter(parapet, 0.3f));
        }
    }
    // The capstone takes at most half the height: a piece 0.4 thick gets 0.2 instead of 0.3.
    const float capBottom = top - std::min(kCapstone, (top - bottom) * 0.5f);
    sk.quad({left, capBottom}, {right, capBottom}, {right, top}, {left, top}, capstone);
    sk.quad({left, top - 0.06f}, {right, top - 0.06f}, {right, top}, {left, top}, lighter(capstone, 0.45f));
    sk.quad({left, capBottom}, {right, capBottom}, {right, capBottom + 0.05f}, {left, capBottom + 0.05f},
            Color::lerp(capstone, deep, 0.45f));

    // Without colours there is nothing to pick from below, so the piece keeps just its battlements
    // and capstone.
    if (blocks.empty()) return;
    // Wide pieces get larger blocks: fewer triangles for the same look from afar.
    const float h = course * std::clamp(width / 3.0f, 1.0f, 2.0f);
    float y = capBottom;
    // A remainder of 0.05 or less gets no course of its own. `course` must be above zero, because
    // y moves down by a share of it and the loop ends only when y nears the bottom.
    for (int row = 0; y - 0.05f > bottom; ++row) {
        const float next = std::max(bottom, y - h * dice.range(0.85f, 1.15f));
        const float depth = top - y;
        // Odd rows start 0.9 of a course further left so that upright joints do not line up. The
        // part outside the piece is cut off where a is worked out.
        float x = left - (row % 2 == 0 ? 0.0f : h * 0.9f);
        while (x < right) {
            const float x2 = std::min(right, x + h * dice.range(1.4f, 2.4f));
            const float a = std::max(left, x) + kJoint, b = x2 - kJoint;
            // A sliver left at either end is skipped, though x still moves past it.
            if (b - a > 0.04f) {
                // The factor 0.999 keeps the index in range even for a roll of 1: with four
                // colours, 3.996 gives 3.
                Color c = blocks[static_cast<std::size_t>(dice.next() * 0.999f * static_cast<float>(blocks.size()))];
                // Blocks darken by 0.05 per unit of depth, up to 0.55 at 11 units.
                float shade = std::min(0.55f, depth * 0.05f);
                if (round && half > 0) {
                    // A narrow tower reads round; a broad wall of rock only a little.
                    const float off = ((a + b) / 2) / half, curve = width <= 3 ? 1.0f : 0.3f;
                    // off runs from about -1 at the left edge to 1 at the right, which relies on
                    // the piece being centred on x = 0. On a narrow tower the curve adds up to
                    // 0.45 on the left and 0.57 on the right, so the light seems to come from the
                    // left.
                    shade =
                        std::min(0.75f, shade * 0.5f + curve * (0.45f * off * off + (off > 0 ? 0.12f * off : 0.0f)));
                }
                c = Color::lerp(c, deep, shade);
                sk.quad({a, next + kJoint}, {b, next + kJoint}, {b, y - kJoint}, {a, y - kJoint}, c);
                if (!round && y - next > 0.2f)
                    sk.quad({a, y - kJoint - 0.05f}, {b, y - kJoint - 0.05f}, {b, y - kJoint}, {a, y - kJoint},
                            lighter(c, 0.25f));
                // Moss gathers in the joints near the top, where rain and light reach.
                if (depth < 4 && dice.next() < mossDensity * (x2 - x) * 0.6f) {
                    // The patch grows on the joint above the block, within the first 30% of its
                    // length. A block 1 unit wide has a 0.35 * 0.6 = 0.21 chance of one at the
                    // default density.
                    const Vec2 at{a + dice.range(0, 0.3f) * (b - a), y - kJoint};
                    const float r = dice.range(0.07f, 0.15f);
                    sk.blob(at, {r, r * 0.45f}, mossShade, 6);
                    sk.blob({at.x - r * 0.2f, at.y + r * 0.1f}, {r * 0.6f, r * 0.3f}, moss, 5);
                    sk.triangle({at.x - 0.03f, at.y}, {at.x + 0.03f, at.y},
                                {at.x + dice.range(-0.03f, 0.03f), at.y - dice.range(0.08f, 0.2f)}, mossShade);
                }
            }
            x = x2;
        }
        y = next;
    }
    // Moss hangs from under the capstone's lip.
    for (int i = 0, n = static_cast<int>(width * mossDensity * 1.5f); i < n && !round; ++i) {
        // The 0.1 margins are why bake() refuses widths of 0.2 or less: the range would otherwise
        // be empty or reversed.
        const float x = dice.range(left + 0.1f, right - 0.1f), w = dice.range(0.06f, 0.12f);
        sk.triangle({x - w, capBottom + 0.02f}, {x + w, capBottom + 0.02f},
                    {x + dice.range(-0.04f, 0.04f), capBottom - dice.range(0.1f, 0.28f)},
                    dice.next() < 0.5f ? moss : mossShade);
    }
}

// Lays posts and rope, then the deck over their feet, then seams and nails on the deck.
void CastleMasonry::bridge(Sketch& sk, float left, float right, float top, float bottom, Dice& dice) {
    const float width = right - left, thick = top - bottom;
    // Posts and a sagging rope first, so the deck covers their feet.
    const int spans = std::max(1, static_cast<int>(std::lround(width / 2.2f)));
    const float postW = 0.11f, rise = 0.55f;
    // There is one post more than there are spans, inset 0.15 at both ends. A width of 6.6 gives 3
    // spans and 4 posts, 2.1 apart; below a width of 1 there are none.
    for (int i = 0; i <= spans && width >= 1.0f; ++i) {
        const float x = left + 0.15f + (width - 0.3f) * static_cast<float>(i) / static_cast<float>(spans);
        sk.quad({x - postW / 2, top - 0.1f}, {x + postW / 2, top - 0.1f}, {x + postW / 2, top + rise},
                {x - postW / 2, top + rise}, woodShade);
        if (i == spans) break;
        const float x2 = left + 0.15f + (width - 0.3f) * static_cast<float>(i + 1) / static_cast<float>(spans);
        const int segs = 6;
        for (int k = 0; k < segs; ++k) {
            const float t0 = static_cast<float>(k) / segs, t1 = static_cast<float>(k + 1) / segs;
            // 4t(1 - t) is 0 at both posts and 1 midway, so the rope meets each post at the same
            // height and hangs 0.16 lower in the middle.
            const float sag0 = 0.16f * 4 * t0 * (1 - t0), sag1 = 0.16f * 4 * t1 * (1 - t1);
            const float ax = x + (x2 - x) * t0, bx = x + (x2 - x) * t1, y0 = top + rise - 0.06f - sag0,
                        y1 = top + rise - 0.06f - sag1;
            sk.quad({ax, y0 - 0.025f}, {bx, y1 - 0.025f}, {bx, y1 + 0.025f}, {ax, y0 + 0.025f}, rope);
        }
    }
    // The lower 35% of the thickness is the dark beam and the rest is planking: 0.21 of a deck 0.6
    // thick.
    const float beam = bottom + thick * 0.35f;
    sk.quad({left, beam}, {right, beam}, {right, top}, {left, top}, wood);
    sk.quad({left, top - 0.06f}, {right, top - 0.06f}, {right, top}, {left, top}, lighter(wood, 0.35f));
    sk.quad({left, bottom}, {right, bottom}, {right, beam}, {left, beam}, woodShade);
    // Stopping 0.1 short of the right edge keeps the nail, which reaches to x + 0.1, on the deck.
    for (float x = left + dice.range(0.3f, 0.6f); x < right - 0.1f; x += dice.range(0.42f, 0.62f)) {
        sk.quad({x - 0.02f, beam}, {x + 0.02f, beam}, {x + 0.02f, top - 0.06f}, {x - 0.02f, top - 0.06f}, woodShade);
        sk.quad({x + 0.06f, top - 0.16f}, {x + 0.1f, top - 0.16f}, {x + 0.1f, top - 0.12f}, {x + 0.06f, top - 0.12f},
                lighter(woodShade, 0.5f));
    }
}

// The round stonework goes down first, since rings and slits are painted over its blocks.
void CastleMasonry::tower(Sketch& sk, float left, float right, float top, float bottom, Dice& dice) {
    stone(sk, left, right, top, bottom, true, dice);
    const float width = right - left;
    // Ring courses band the tower; arrow slits look out between them.
    const float ring = 5.0f;
    // A tower 12 high gets rings 5 and 10 below its top; one that would fall within 0.5 of the
    // bottom is left out.
    for (float y = top - ring; y > bottom + 0.5f; y -= ring) {
        sk.quad({left, y - 0.09f}, {right, y - 0.09f}, {right, y + 0.09f}, {left, y + 0.09f},
                Color::lerp(capstone, deep, 0.25f));
        sk.quad({left, y + 0.05f}, {right, y + 0.05f}, {right, y + 0.09f}, {left, y + 0.09f}, capstone);
    }
    if (width < 0.6f) return;
    const float slitW = std::min(0.16f, width * 0.16f), slitH = 0.7f;
    // One column of slits per 2.5 units of width: 6 wide gives two, at a quarter and three
    // quarters of the way across.
    const int columns = std::max(1, static_cast<int>(width / 2.5f));
    for (int c = 0; c < columns; ++c) {
        const float cx = left + width * (static_cast<float>(c) + 0.5f) / static_cast<float>(columns);
        // The first slit spans 2.85 to 3.55 below the top, and the shift of up to 0.3 either way
        // keeps it clear of the ring at 5. The same 0.3 is spared at the bottom, so a lowered
        // opening still ends inside the tower.
        for (float y = top - ring / 2 - slitH / 2; y - slitH > bottom + 0.3f; y -= ring) {
            const float yy = y + dice.range(-0.3f, 0.3f);
            sk.quad({cx - slitW / 2 - 0.05f, yy - slitH - 0.05f}, {cx + slitW / 2 + 0.05f, yy - slitH - 0.05f},
                    {cx + slitW / 2 + 0.05f, yy}, {cx - slitW / 2 - 0.05f, yy}, lighter(capstone, 0.1f));
            sk.quad({cx - slitW / 2, yy - slitH}, {cx + slitW / 2, yy - slitH}, {cx + slitW / 2, yy - 0.05f},
                    {cx - slitW / 2, yy - 0.05f}, slit);
            sk.triangle({cx - slitW / 2, yy - 0.05f}, {cx + slitW / 2, yy - 0.05f}, {cx, yy + 0.05f}, slit);
        }
    }
}

void CastleMasonry::draw(DrawList& list) {
    if (cells_.empty()) return;
    const Affine2 local = Affine2::renderOf(transform());
    // Half the diagonal plus 0.8, which covers the posts and battlements standing above the piece.
    // This circle holds however the piece is turned, and one test can rule out all the cells.
    const float reach = 0.5f * std::sqrt(size_.x * size_.x + size_.y * size_.y) + 0.8f;
    if (!list.visible({local.tx, local.ty}, reach * local.scale())) return;
    // A cell's reach is measured along x or y, so a corner may lie up to the square root of 2
    // times as far away; 1.42 rounds that up.
    for (const Cell& cell : cells_)
        if (list.visible(local.apply(cell.centre), cell.reach * 1.42f * local.scale()))
            cell.picture.draw(list, local, false);
}

} // namespace bq
