/*
 * Turns the Level object's backdrop and the map's ground pieces into the castle scene, and does
 * nothing on a stage other than 2. `awake` runs two separate passes: one recolours the Level
 * object's children by name and gives four of them new outlines, the other goes through the whole
 * scene for `GroundPainter` pieces that have no `CastleMasonry` yet and adds one. The outlines are
 * point lists laid from left to right and then closed along the bottom. `StageLook` writes to the
 * same children, so this look has to run after it, or its colours and shapes are painted over.
 */
#include "game/level/SkyCastleLook.hpp"

#include <cmath>

#include "game/common/Dice.hpp"
#include "game/level/CastleMasonry.hpp"
#include "game/level/GroundPainter.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(SkyCastleLook) {
    type.field("stage", &SkyCastleLook::stage)
        .field("skyTop", &SkyCastleLook::skyTop)
        .field("skyBottom", &SkyCastleLook::skyBottom)
        .field("sun", &SkyCastleLook::sun)
        .field("clouds", &SkyCastleLook::clouds)
        .field("spires", &SkyCastleLook::spires)
        .field("cloudSea", &SkyCastleLook::cloudSea)
        .field("cloudSeaDeep", &SkyCastleLook::cloudSeaDeep)
        .field("cloudBank", &SkyCastleLook::cloudBank)
        .field("cloudNear", &SkyCastleLook::cloudNear)
        .field("cloudFront", &SkyCastleLook::cloudFront)
        .field("blocks", &SkyCastleLook::blocks)
        .field("mortar", &SkyCastleLook::mortar)
        .field("deep", &SkyCastleLook::deep)
        .field("capstone", &SkyCastleLook::capstone)
        .field("parapet", &SkyCastleLook::parapet)
        .field("moss", &SkyCastleLook::moss)
        .field("mossShade", &SkyCastleLook::mossShade)
        .field("wood", &SkyCastleLook::wood)
        .field("woodShade", &SkyCastleLook::woodShade)
        .field("rope", &SkyCastleLook::rope)
        .field("width", &SkyCastleLook::width);
}

namespace {

constexpr float kBottom = -9; // world units below a layer's origin that its fill reaches
constexpr float kPi = 3.14159265f;

// Must come last, on an outline laid from left to right: the bottom right corner goes in before
// the bottom left one, so the edge carries on round in one direction. A width of 100 with the
// default bottom adds (50, -9) and (-50, -9).
void close(std::vector<Vec2>& pts, float width, float bottom = kBottom) {
    pts.push_back({width / 2, bottom});
    pts.push_back({-width / 2, bottom});
}

/// Distant spires: towers of random heights with pointed roofs, and a keep now and then.
std::vector<Vec2> spireLine(float width, Dice& dice) {
    std::vector<Vec2> pts;
    float x = -width / 2;
    pts.push_back({x, 0.3f});
    while (x < width / 2 - 3) {
        x += dice.range(1.5f, 4.5f);
        // The order of these draws is part of the result: with the same seed, another order gives
        // other towers. The roof's height scales with the tower, so w = 1 gets a roof 0.9 to 1.6
        // high.
        const float w = dice.range(0.5f, 1.1f), h = dice.range(1.2f, 3.6f), roof = w * dice.range(0.9f, 1.6f);
        pts.push_back({x, 0.3f});
        pts.push_back({x, h});
        if (dice.next() < 0.3f) {
            // A flat top with battlements.
            for (int k = 0; k < 3; ++k) {
                // Three merlons, w / 6 wide, at steps of w / 3: with w = 0.9 they begin 0, 0.3 and
                // 0.6 from the tower's left side and are 0.15 wide, which leaves a gap of 0.15
                // before its right side.
                const float a = x + w * static_cast<float>(k) / 3, b = a + w / 6;
                pts.push_back({a, h + 0.25f});
                pts.push_back({b, h + 0.25f});
                pts.push_back({b, h});
            }
            pts.push_back({x + w, h});
        } else {
            // The eaves stand out 0.08 on both sides of the tower, and the outline comes back to
            // the wall before it goes down.
            pts.push_back({x - 0.08f, h});
            pts.push_back({x + w / 2, h + roof});
            pts.push_back({x + w + 0.08f, h});
            pts.push_back({x + w, h});
        }
        pts.push_back({x + w, 0.3f});
        x += w;
    }
    pts.push_back({width / 2, 0.3f});
    close(pts, width, -3);
    return pts;
}

/// A bank of clouds: a billowing top edge of round humps about `height` above its origin.
std::vector<Vec2> billows(float width, float height, float hump, Dice& dice) {
    std::vector<Vec2> pts;
    for (float x = -width / 2; x < width / 2;) {
        // With `height` -1.9 and `hump` 2.2, a middling draw gives w = 2.2 and h = -1.9, and the
        // hump's top is at -1.9 + 0.77 = -1.13. The base itself moves by up to 0.77 either way, so
        // neighbouring humps differ in level.
        const float w = hump * dice.range(0.6f, 1.4f), h = height + dice.range(-0.35f, 0.35f) * hump;
        // t runs from pi down to pi / 6, so x only grows along the hump. The end at t = 0 is left
        // out because the next hump begins at that same x.
        for (int k = 0; k < 6; ++k) {
            const float t = kPi * (1 - static_cast<float>(k) / 6);
            pts.push_back({x + w / 2 * (1 + std::cos(t)), h + w * 0.35f * std::sin(t)});
        }
        x += w;
    }
    pts.push_back({width / 2, height});
    close(pts, width);
    return pts;
}

void setShape(SceneObject& o, std::vector<Vec2> points, Color fill) {
    if (auto* s = o.getComponent<SpriteRenderer>()) {
        s->sprite.fill = fill;
        s->sprite.shape.points = std::move(points);
    }
}

} // namespace

void SkyCastleLook::awake() {
    if (!dresses(stage)) return;
    reshapeBackdrop();
    dressGround();
}

void SkyCastleLook::reshapeBackdrop() {
    // A fixed seed gives the same skyline on every load. The layers draw from this one sequence in
    // child order, so reordering the Level object's children changes their shapes.
    Dice dice{0x5c1e5u};
    for (SceneObject* child : gameObject().children()) {
        const std::string& name = child->name();
        auto* s = child->getComponent<SpriteRenderer>();
        // Tested before the renderer check, because the colour goes to pieces two levels down and
        // the "Clouds" object needs no renderer of its own.
        if (name == "Clouds") {
            for (SceneObject* cloud : child->children())
                for (SceneObject* puff : cloud->children())
                    if (auto* p = puff->getComponent<SpriteRenderer>()) p->sprite.fill = clouds;
        } else if (!s) {
            continue;
        } else if (name == "Sky") {
            s->sprite.fill = skyTop;
            s->sprite.gradientColor = skyBottom;
        } else if (name == "Sun") {
            // The halos take the sun's colour but keep their own alpha, so their authored fade
            // survives.
            s->sprite.fill = sun;
            for (SceneObject* halo : child->children())
                if (auto* h = halo->getComponent<SpriteRenderer>())
                    h->sprite.fill = sun.withAlpha(h->sprite.fill.alphaF());
        } else if (name == "Mountains") {
            setShape(*child, spireLine(width, dice), spires);
        } else if (name == "Sea") {
            s->sprite.fill = cloudSea;
            s->sprite.gradientColor = cloudSeaDeep;
        } else if (name == "FarHills") {
            setShape(*child, billows(width, -1.9f, 2.2f, dice), cloudBank);
        } else if (name == "NearHills") {
            setShape(*child, billows(width, -0.4f, 3.0f, dice), cloudNear);
        } else if (name == "Foliage") {
            setShape(*child, billows(width, -0.2f, 1.3f, dice), cloudFront);
        }
    }
}

void SkyCastleLook::dressGround() {
    for (const auto& owned : gameObject().scene().objects()) {
        SceneObject& o = *owned;
        auto* painter = o.getComponent<GroundPainter>();
        // A piece that already has masonry keeps it, so none gets a second set.
        if (!painter || o.getComponent<CastleMasonry>()) continue;
        bool wall = true; // earth a ball can land on has a ground detector
        for (SceneObject* child : o.children()) {
            if (child->tag() == "groundDetector") wall = false;
            if (child->name() == "grass")
                if (auto* grass = child->getComponent<SpriteRenderer>()) grass->setEnabled(false);
        }
        // Switched off but not removed: its `sortingOrder` is still read below, so that the
        // masonry takes the same place in the drawing order.
        painter->setEnabled(false);
        Vec2 size{1, 1};
        if (auto* s = o.getComponent<SpriteRenderer>()) {
            size = s->sprite.shape.size;
            s->sprite.fill = mortar;
            s->sprite.gradientColor = deep;
            // Ground no more than 0.9 high gets the wooden outline, unless it is a wall: a height
            // of 0.6 with a ground detector gives `woodShade`, the same height without one gives
            // `deep`.
            s->sprite.outlineColor = size.y <= 0.9f && !wall ? woodShade : deep;
        }
        auto& masonry = o.addComponent<CastleMasonry>();
        masonry.sortingOrder = painter->sortingOrder;
        masonry.kind = CastleMasonry::kindFor(size, wall);
        // An empty list leaves the masonry with the blocks it came with.
        if (!blocks.empty()) masonry.blocks = blocks;
        masonry.deep = deep;
        masonry.capstone = capstone;
        masonry.parapet = parapet;
        masonry.moss = moss;
        masonry.mossShade = mossShade;
        masonry.wood = wood;
        masonry.woodShade = woodShade;
        masonry.rope = rope;
        masonry.slit = deep;
    }
}

} // namespace bq
