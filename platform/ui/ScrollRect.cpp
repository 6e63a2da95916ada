/*
 * Scrolls a content rect behind a viewport by changing the content's anchored position. Drags and
 * wheel notches arrive as deltas, while scroll bars and callers set a normalized position; both
 * paths read the rects afresh, move the content, update the bars and raise the change signal only
 * if the normalized position differs. No scroll position is stored: it is derived from the two
 * rects each time. A flag shared with the bar listeners keeps a bar update from moving the content
 * in turn.
 */
#include "platform/ui/ScrollRect.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/PointerEventData.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollBar.hpp"

namespace bq {

BQ_COMPONENT(ScrollRect) {
    type.field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .method("setHorizontalNormalizedPosition", &ScrollRect::setHorizontalNormalizedPosition)
        .method("setVerticalNormalizedPosition", &ScrollRect::setVerticalNormalizedPosition);
}

namespace {
struct Bounds {
    UiRect view, content;
};
// Both rects come out in canvas units with y up, so they can be compared directly. On false `out`
// is left unfilled and must not be read.
bool bounds(const ScrollRect& s, const RectTransform* content, Bounds& out) {
    auto* viewport = s.gameObject().getComponent<RectTransform>();
    if (!viewport || !content) return false;
    out.view = viewport->canvasRect();
    out.content = content->canvasRect();
    return true;
}
// A range near zero gives 0 instead of a division by zero. Numerator and denominator may both be
// negative, as they are for tall content: -150 / -200 gives 0.75.
float ratio(float num, float den) { return std::abs(den) < 1e-4f ? 0.0f : std::clamp(num / den, 0.0f, 1.0f); }
} // namespace

void ScrollRect::start() {
    if (ScrollBar* h = horizontalScrollbar.get()) {
        // The subscribed bar is remembered apart from the public handle, so that unsubscribing
        // reaches the right bar even if the public one is reassigned later.
        hSubscribed_ = horizontalScrollbar;
        hSub_ = h->valueChanged.subscribe([this](float v) {
            if (!syncing_) setHorizontalNormalizedPosition(v);
        });
    }
    if (ScrollBar* v = verticalScrollbar.get()) {
        vSubscribed_ = verticalScrollbar;
        vSub_ = v->valueChanged.subscribe([this](float y) {
            if (!syncing_) setVerticalNormalizedPosition(y);
        });
    }
    // Clamping comes first so that the bars show the corrected position.
    clampContent();
    syncScrollbars();
}

void ScrollRect::unsubscribe() {
    if (ScrollBar* h = hSubscribed_.get()) h->valueChanged.unsubscribe(hSub_);
    if (ScrollBar* v = vSubscribed_.get()) v->valueChanged.unsubscribe(vSub_);
    hSubscribed_.reset();
    vSubscribed_.reset();
}

// The listeners capture `this`, so they must be gone before the component is.
void ScrollRect::onDestroy() { unsubscribe(); }

Vec2 ScrollRect::normalizedPosition() const {
    Bounds b;
    if (!bounds(*this, content.get(), b)) return {};
    // With a view at x 0, width 100, and content at x -50, width 300, x is 50 / 200 = 0.25.
    // Content shorter than the view and pinned to the top reads 1 vertically, since both
    // differences are then equal.
    return {ratio(b.view.x - b.content.x, b.content.w - b.view.w),
            ratio(b.content.y - b.view.y, b.view.h - b.content.h)};
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    Bounds b;
    RectTransform* c = content.get();
    if (!bounds(*this, c, b)) return;
    const Vec2 before = normalizedPosition();
    p = {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
    // The wanted edge minus the present edge is added to the anchored position, which shifts the
    // rect one for one. An axis whose content fits is not moved. The `horizontal` and `vertical`
    // switches are not consulted here, unlike in moveContent.
    if (b.content.w > b.view.w) c->anchoredPosition.x += (b.view.x - p.x * (b.content.w - b.view.w)) - b.content.x;
    if (b.content.h > b.view.h) c->anchoredPosition.y += (b.view.y + p.y * (b.view.h - b.content.h)) - b.content.y;
    syncScrollbars();
    if (!(normalizedPosition() == before)) valueChanged.raise(normalizedPosition());
}

// The other axis is passed back at its current value, so only x is meant to change.
void ScrollRect::setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::clampContent() {
    Bounds b;
    RectTransform* c = content.get();
    if (!bounds(*this, c, b)) return;
    float dx = 0, dy = 0;
    // Larger content may leave no gap at either edge. With a view from 0 to 100 and content at x
    // -250, width 300, the right edge is at 50, so dx is 50 and the content ends at x -200.
    if (b.content.w <= b.view.w)
        dx = b.view.x - b.content.x; // too small to scroll: pin to the left
    else if (b.content.x > b.view.x)
        dx = b.view.x - b.content.x;
    else if (b.content.x + b.content.w < b.view.x + b.view.w)
        dx = b.view.x + b.view.w - (b.content.x + b.content.w);
    const float viewTop = b.view.y + b.view.h, contentTop = b.content.y + b.content.h;
    if (b.content.h <= b.view.h)
        dy = viewTop - contentTop; // pin to the top
    else if (contentTop < viewTop)
        dy = viewTop - contentTop;
    else if (b.content.y > b.view.y)
        dy = b.view.y - b.content.y;
    if (horizontal) c->anchoredPosition.x += dx;
    if (vertical) c->anchoredPosition.y += dy;
}

void ScrollRect::moveContent(Vec2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vec2 before = normalizedPosition();
    if (horizontal) c->anchoredPosition.x += delta.x;
    if (vertical) c->anchoredPosition.y += delta.y;
    clampContent();
    syncScrollbars();
    // The comparison is made after clamping, so pushing against an end raises nothing.
    if (!(normalizedPosition() == before)) valueChanged.raise(normalizedPosition());
}

void ScrollRect::syncScrollbars() {
    Bounds b;
    if (!bounds(*this, content.get(), b)) return;
    const Vec2 p = normalizedPosition();
    // Setting a bar's value can notify our own listeners; the flag makes them return without
    // moving the content.
    syncing_ = true;
    if (ScrollBar* h = horizontalScrollbar.get()) {
        // The handle shows the visible share: a view of 100 over content of 400 gives 0.25.
        // Content without width gives a full handle.
        h->size = b.content.w > 0 ? std::clamp(b.view.w / b.content.w, 0.0f, 1.0f) : 1.0f;
        h->setValue(p.x);
    }
    if (ScrollBar* v = verticalScrollbar.get()) {
        v->size = b.content.h > 0 ? std::clamp(b.view.h / b.content.h, 0.0f, 1.0f) : 1.0f;
        v->setValue(p.y);
    }
    syncing_ = false;
}

// Permission is decided once, when the drag begins; later drag events check only the flag.
void ScrollRect::onBeginDrag(const PointerEventData&) { dragging_ = CanvasGroup::allowsInteraction(gameObject()); }

void ScrollRect::onDrag(const PointerEventData& e) {
    if (!dragging_) return;
    Engine& engine = Engine::current();
    const Canvas* canvas = gameObject().getComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFor(engine.screenWidth(), engine.screenHeight()) : 1.0f;
    // Screen pixels, y down, to canvas units, y up.
    moveContent({e.delta.x / scale, -e.delta.y / scale});
}

void ScrollRect::onEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::update() {
    const Vec2 notches = Input::mouseScrollDelta();
    // The wheel is ignored during a drag, so the two do not move the content together.
    if ((notches.x == 0 && notches.y == 0) || dragging_ || Input::captured()) return;
    auto* viewport = gameObject().getComponent<RectTransform>();
    if (!viewport || !viewport->screenRect().contains(Input::mousePosition())) return;
    if (!CanvasGroup::allowsInteraction(gameObject())) return;
    // A notch up shows what lies above, a notch right what lies to the right.
    moveContent({-notches.x * scrollSensitivity, -notches.y * scrollSensitivity});
}

void ScrollRect::lateUpdate() {
    // Content that grew or shrank since the last frame stays inside the viewport.
    if (!dragging_) {
        const Vec2 before = normalizedPosition();
        clampContent();
        // This correction updates the bars but does not raise `valueChanged`.
        if (!(normalizedPosition() == before)) syncScrollbars();
    }
}

} // namespace bq
