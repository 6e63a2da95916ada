/*
 * Recolours the ground and decor of a whole scene from one authored palette. It runs once, in
 * `awake`, and only writes colours into the `GroundPainter`, `SpriteRenderer` and `Decor`
 * components it finds; they do the drawing themselves. Ground is sorted into rock or earth by the
 * shape of its sprite, while roots, tufts, grass and decor share one set of colours.
 */
#include "game/level/FullMoonLook.hpp"

#include "game/level/Decor.hpp"
#include "game/level/GroundPainter.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

BQ_COMPONENT(FullMoonLook) {
    type.field("earthStrata", &FullMoonLook::earthStrata)
        .field("earthDeep", &FullMoonLook::earthDeep)
        .field("earthFill", &FullMoonLook::earthFill)
        .field("earthShade", &FullMoonLook::earthShade)
        .field("earthOutline", &FullMoonLook::earthOutline)
        .field("earthPebbles", &FullMoonLook::earthPebbles)
        .field("root", &FullMoonLook::root)
        .field("rockStrata", &FullMoonLook::rockStrata)
        .field("rockDeep", &FullMoonLook::rockDeep)
        .field("rockFill", &FullMoonLook::rockFill)
        .field("rockPebbles", &FullMoonLook::rockPebbles)
        .field("grassFill", &FullMoonLook::grassFill)
        .field("grassShade", &FullMoonLook::grassShade)
        .field("grassOutline", &FullMoonLook::grassOutline)
        .field("tuft", &FullMoonLook::tuft)
        .field("tuftShade", &FullMoonLook::tuftShade)
        .field("leaf", &FullMoonLook::leaf)
        .field("leafShade", &FullMoonLook::leafShade)
        .field("bark", &FullMoonLook::bark)
        .field("petal", &FullMoonLook::petal)
        .field("heart", &FullMoonLook::heart)
        .field("cap", &FullMoonLook::cap)
        .field("stone", &FullMoonLook::stone)
        .field("plank", &FullMoonLook::plank);
}

// Moving this work to `start` would make it depend on which component starts first, and a picture
// already baked would keep its old colours.
void FullMoonLook::awake() {
    // Painters and decor bake their pictures when they start, which is after every awake of the
    // scene's load: recolouring here is in time, and costs the frame nothing.
    for (GroundPainter* p : Engine::current().findObjectsOfType<GroundPainter>(true)) {
        SceneObject& piece = p->gameObject();
        auto* body = piece.getComponent<SpriteRenderer>();
        // A box-shaped sprite marks rock. Any other shape, or a piece with no `SpriteRenderer`,
        // counts as earth, which is why `body` is tested again in the other branch but not in this
        // one.
        const bool rock = body && body->sprite.shape.kind == ShapeKind::Box;
        if (rock) {
            // An empty list means not authored and leaves the painter's own strata or pebbles in
            // place. Single colours have no such empty state and are always overwritten.
            if (!rockStrata.empty()) p->strata = rockStrata;
            if (!rockPebbles.empty()) p->pebbles = rockPebbles;
            p->deep = rockDeep;
            // Rock takes only a new fill; its gradient and outline colours stay as they were,
            // unlike those of earth below.
            body->sprite.fill = rockFill;
        } else {
            if (!earthStrata.empty()) p->strata = earthStrata;
            if (!earthPebbles.empty()) p->pebbles = earthPebbles;
            p->deep = earthDeep;
            if (body) {
                body->sprite.fill = earthFill;
                body->sprite.gradientColor = earthShade;
                body->sprite.outlineColor = earthOutline;
            }
        }
        p->root = root;
        p->tuft = tuft;
        p->tuftShade = tuftShade;
        // Only direct children named exactly "grass" are recoloured, so a renamed or more deeply
        // nested strip would keep its old colours.
        for (SceneObject* child : piece.children())
            if (child->name() == "grass")
                if (auto* g = child->getComponent<SpriteRenderer>()) {
                    g->sprite.fill = grassFill;
                    g->sprite.gradientColor = grassShade;
                    g->sprite.outlineColor = grassOutline;
                }
    }
    // Replaces all eight colours on each piece of decor, whatever its kind, so colours set on a
    // single piece don't survive in a scene with this component.
    for (Decor* d : Engine::current().findObjectsOfType<Decor>(true)) {
        d->leaf = leaf;
        d->leafShade = leafShade;
        d->bark = bark;
        d->petal = petal;
        d->heart = heart;
        d->cap = cap;
        d->stone = stone;
        d->plank = plank;
    }
}

} // namespace bq
