/*
 * Computes where an element lies: first as a rect relative to its parent, then in canvas units,
 * then in screen pixels. The canvas form climbs to the nearest laid-out ancestor, takes that
 * ancestor's rect recursively and applies the parent-relative step to it; the screen form scales
 * and flips the result. No rect is cached, so each call walks the ancestors again and reflects the
 * current field values.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Canvas.hpp"

namespace bq {

BQ_COMPONENT(RectTransform) {
    type.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}

UiRect RectTransform::rectIn(const UiRect& parent) const {
    const Vec3 offset = transform().localPosition();
    const Vec3 scale = transform().localScale();
    auto axis = [](float origin, float length, float aMin, float aMax, float piv, float delta, float pos, float shift,
                   float s, float& outStart, float& outLength) {
        const float lo = origin + length * aMin, hi = origin + length * aMax;
        const float size = (hi - lo) + delta;
        // The pivot is placed first and the scaled length is laid around it, so scaling leaves
        // that point still. With a parent from 0 to 200, both anchors and the pivot at 0.5, delta
        // 100, position 10 and scale 2, the pivot is at 110, the length 200 and the start 10.
        const float pivotAt = lo + (hi - lo) * piv + pos + shift;
        outLength = size * s;
        outStart = pivotAt - outLength * piv;
    };
    UiRect r;
    axis(parent.x, parent.w, anchorMin.x, anchorMax.x, pivot.x, sizeDelta.x, anchoredPosition.x, offset.x, scale.x, r.x,
         r.w);
    axis(parent.y, parent.h, anchorMin.y, anchorMax.y, pivot.y, sizeDelta.y, anchoredPosition.y, offset.y, scale.y, r.y,
         r.h);
    return r;
}

Canvas* RectTransform::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

UiRect RectTransform::canvasRect() const {
    Engine* engine = Engine::tryCurrent();
    const int w = engine ? engine->screenWidth() : 1280, h = engine ? engine->screenHeight() : 720;
    // An object that carries a canvas itself fills that canvas; its own anchors and offsets are
    // ignored.
    if (Canvas* own = gameObject().getComponent<Canvas>()) {
        const Vec2 size = own->sizeFor(w, h);
        return {0, 0, size.x, size.y};
    }
    // A plain object between elements passes its parent's rect through.
    const SceneObject* p = gameObject().parent();
    while (p && !p->getComponent<RectTransform>() && !p->getComponent<Canvas>())
        p = p->parent();
    UiRect parentRect{0, 0, static_cast<float>(w), static_cast<float>(h)};
    if (p && p->getComponent<RectTransform>()) {
        parentRect = p->getComponent<RectTransform>()->canvasRect();
    } else if (p) {
        const Vec2 size = p->getComponent<Canvas>()->sizeFor(w, h);
        parentRect = {0, 0, size.x, size.y};
    }
    return rectIn(parentRect);
}

UiRect RectTransform::screenRect() const {
    Engine* engine = Engine::tryCurrent();
    const int w = engine ? engine->screenWidth() : 1280, h = engine ? engine->screenHeight() : 720;
    const Canvas* c = canvas();
    const float scale = c ? c->scaleFor(w, h) : 1.0f;
    const UiRect r = canvasRect();
    // The top edge in y-up units becomes the y-down origin: at height 720 and scale 1, a rect with
    // y 100 and height 50 starts at 570.
    return {r.x * scale, static_cast<float>(h) - (r.y + r.h) * scale, r.w * scale, r.h * scale};
}

void RectTransform::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

} // namespace bq
