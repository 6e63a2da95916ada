#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/ui/UiRect.hpp"

namespace bq {

class Canvas;

/// The layout of an interface element inside its parent's rect (or the canvas).
///
/// Anchors (0..1 of the parent) give the reference edges; `sizeDelta` adds to the span between the
/// anchors; `anchoredPosition` places the pivot relative to the anchors' pivot point. All lengths are
/// canvas units (the canvas's reference resolution), y up. The object's transform adds on top: its
/// local position offsets the rect and its local scale scales it about the pivot, so move tweens and
/// code that moves panels (off-screen and back) work on interface objects too.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition;

    /// This element's rect given its parent's rect, both in canvas units.
    [[nodiscard]] UiRect rectIn(const UiRect& parent) const;
    /// The rect in canvas units, through the parents up to the canvas, at the engine's screen size.
    [[nodiscard]] UiRect canvasRect() const;
    /// The rect in screen pixels (origin top left) at the engine's screen size.
    [[nodiscard]] UiRect screenRect() const;
    /// The canvas this element belongs to, or nullptr when it is not under one.
    [[nodiscard]] Canvas* canvas() const;

    /// Fills the parent (anchors 0..1, no size delta).
    void stretch();
};

} // namespace bq
