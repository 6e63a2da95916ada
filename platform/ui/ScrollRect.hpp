#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Signal.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/ui/PointerReceiver.hpp"

namespace bq {

class RectTransform;
class ScrollBar;

/// A scroll view: its own rect is the viewport, which clips `content`; dragging moves the content,
/// held inside the viewport (no overscroll). Scroll bars, when set, show and drive the position.
/// Normalized position: 0 shows the content's left or bottom edge, 1 its right or top edge.
/// The mouse wheel scrolls it while the pointer is over the viewport.
class ScrollRect : public Component, public PointerReceiver {
public:
    Handle<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    Handle<ScrollBar> horizontalScrollbar;
    Handle<ScrollBar> verticalScrollbar;
    /// Canvas units a notch of the mouse wheel moves the content.
    float scrollSensitivity = 80;

    Signal<Vec2> valueChanged;

    [[nodiscard]] Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    [[nodiscard]] float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    [[nodiscard]] float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float x);
    void setVerticalNormalizedPosition(float y);
    [[nodiscard]] bool isDragging() const { return dragging_; }

    [[nodiscard]] unsigned pointerEvents() const override { return kDragEvents; }
    void onBeginDrag(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onEndDrag(const PointerEventData& e) override;

    void start() override;
    void onDestroy() override;
    void update() override;
    void lateUpdate() override;

private:
    /// Moves the content by `delta` canvas units on the scrolling axes, then keeps it in bounds.
    void moveContent(Vec2 delta);
    void clampContent();
    void syncScrollbars();
    void unsubscribe();

    bool dragging_ = false;
    bool syncing_ = false; // a scroll bar set by us must not move the content back
    int hSub_ = 0, vSub_ = 0;
    Handle<ScrollBar> hSubscribed_, vSubscribed_;
};

} // namespace bq
