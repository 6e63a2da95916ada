#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/ui/PointerReceiver.hpp"

namespace bq {

class ScrollRect;

/// An item of a scroll view: a drag that starts on it scrolls the view, a click logs its name.
class Test12 : public Component, public PointerReceiver {
public:
    std::string iname;
    Handle<ScrollRect> scrollRect;

    [[nodiscard]] unsigned pointerEvents() const override { return kDragEvents | kPointerClick; }
    void onBeginDrag(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onEndDrag(const PointerEventData& e) override;
    void onPointerClick(const PointerEventData& e) override;

private:
    bool moved = false;
};

} // namespace bq
