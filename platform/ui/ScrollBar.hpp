#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Signal.hpp"
#include "platform/ui/PointerReceiver.hpp"

namespace bq {

class RectTransform;

enum class ScrollDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A value from 0 to 1 shown by a handle that fills `size` of the bar; pressing or dragging on
/// the bar moves the value. The handle's anchors follow the value every frame.
class ScrollBar : public Component, public PointerReceiver {
public:
    ScrollDirection direction = ScrollDirection::LeftToRight;
    float size = 0.2f; // the handle's share of the bar, 0..1
    bool interactable = true;
    Handle<RectTransform> handleRect;

    Signal<float> valueChanged;

    [[nodiscard]] float value() const { return value_; }
    /// Clamps to 0..1 and tells the listeners when it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);

    [[nodiscard]] unsigned pointerEvents() const override { return kPointerDown | kDragEvents; }
    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void lateUpdate() override;
    /// Places the handle for the current value now (the frame does it in lateUpdate).
    void updateHandle();

private:
    void followPointer(const PointerEventData& e);
    float value_ = 0;
};

} // namespace bq
