#pragma once

namespace bq {

/// Which pointer events a component consumes. An event goes to the first object, from the one
/// under the pointer up through its parents, that carries a receiver of its kind; so a drag that
/// starts on a button inside a scroll view reaches the scroll view.
enum PointerEventKind : unsigned {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kPointerEnter = 1u << 3,
    kPointerExit = 1u << 4,
    kBeginDrag = 1u << 5,
    kDrag = 1u << 6,
    kEndDrag = 1u << 7,
    kPointerPressEvents = kPointerDown | kPointerUp | kPointerClick | kPointerEnter | kPointerExit,
    kDragEvents = kBeginDrag | kDrag | kEndDrag,
};

/// Mixed into a component next to `Component` to claim pointer events: the component's pointer
/// hooks then run for events that bubble up from its children. Without it a component only gets
/// the events of its own object, and only when no receiver sits on that object.
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    /// A mask of `PointerEventKind` bits.
    [[nodiscard]] virtual unsigned pointerEvents() const = 0;
};

} // namespace bq
