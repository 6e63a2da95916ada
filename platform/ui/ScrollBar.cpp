/*
 * Maps a value from 0 to 1 to the place of a handle along a bar, and a pointer position back to
 * that value. Presses and drags both run through followPointer into setValue, which tells the
 * listeners; the handle itself moves later, when lateUpdate calls updateHandle. Both mappings
 * clamp size and leave a free travel of 1 - size of the bar, so a change to one needs the same
 * change in the other.
 */
#include "platform/ui/ScrollBar.hpp"

#include <algorithm>

#include "platform/core/Registry.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/PointerEventData.hpp"
#include "platform/ui/RectTransform.hpp"

namespace bq {

void fromJson(const nlohmann::json& j, ScrollDirection& out, LoadContext&) {
    // The order must match ScrollDirection, because the index found is cast straight to the enum.
    static const char* names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
    if (j.is_string())
        for (int i = 0; i < 4; ++i)
            if (j.get<std::string>() == names[i]) {
                out = static_cast<ScrollDirection>(i);
                return;
            }
    throw FieldError("expected \"LeftToRight\", \"RightToLeft\", \"BottomToTop\" or \"TopToBottom\", got " + j.dump());
}

BQ_COMPONENT(ScrollBar) {
    type.field("direction", &ScrollBar::direction)
        .field("size", &ScrollBar::size)
        .field("interactable", &ScrollBar::interactable)
        .field("handleRect", &ScrollBar::handleRect)
        .field("value", [](ScrollBar& b, const nlohmann::json& j, LoadContext& ctx) {
            // A loaded value is clamped but raises no valueChanged.
            float v = 0;
            fromJson(j, v, ctx);
            b.setValueWithoutNotify(v);
        });
}

void ScrollBar::setValueWithoutNotify(float v) { value_ = std::clamp(v, 0.0f, 1.0f); }

void ScrollBar::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    // Compared after clamping, so dragging on past an end raises nothing more.
    if (value_ != before) valueChanged.raise(value_);
}

void ScrollBar::updateHandle() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    const float s = std::clamp(size, 0.0f, 1.0f);
    const bool reverse = direction == ScrollDirection::RightToLeft || direction == ScrollDirection::TopToBottom;
    // Value 0.25 with size 0.2 starts at 0.25 * 0.8 = 0.2 and spans 0.2 to 0.4; reversed, it
    // starts at 0.75 * 0.8 = 0.6.
    const float start = (reverse ? 1.0f - value_ : value_) * (1.0f - s);
    const bool horizontal = direction == ScrollDirection::LeftToRight || direction == ScrollDirection::RightToLeft;
    if (horizontal) {
        h->anchorMin = {start, 0};
        h->anchorMax = {start + s, 1};
    } else {
        h->anchorMin = {0, start};
        h->anchorMax = {1, start + s};
    }
    h->sizeDelta = {0, 0};
    h->anchoredPosition = {0, 0};
}

void ScrollBar::lateUpdate() { updateHandle(); }

void ScrollBar::onPointerDown(const PointerEventData& e) { followPointer(e); }
void ScrollBar::onDrag(const PointerEventData& e) { followPointer(e); }

void ScrollBar::followPointer(const PointerEventData& e) {
    if (!interactable || !CanvasGroup::allowsInteraction(gameObject())) return;
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    const UiRect r = rt->screenRect(); // pixels, y down
    const float s = std::clamp(size, 0.0f, 1.0f);
    const bool horizontal = direction == ScrollDirection::LeftToRight || direction == ScrollDirection::RightToLeft;
    const float length = horizontal ? r.w : r.h;
    // On a 200 pixel bar with size 0.2 the travel is 160, so a pointer 100 pixels in gives (100 -
    // 20) / 160 = 0.5.
    const float travel = length * (1.0f - s);
    // A handle that fills the bar has nowhere to go, and the division below needs a travel above
    // zero.
    if (travel <= 0) return;
    // Centre the handle on the pointer; screen y grows downwards, so bottom-to-top reads it reversed.
    float t = horizontal ? (e.position.x - r.x - length * s * 0.5f) / travel
                         : (r.y + r.h - e.position.y - length * s * 0.5f) / travel;
    if (direction == ScrollDirection::RightToLeft || direction == ScrollDirection::TopToBottom) t = 1.0f - t;
    setValue(t);
}

} // namespace bq
