/*
 * Passes the drag events that land on the item on to its scroll view, and keeps a flag so that a
 * click during a drag is not logged.
 */
#include "game/ui/Test12.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/ScrollRect.hpp"

namespace bq {

BQ_COMPONENT(Test12) { type.field("iname", &Test12::iname).field("scrollRect", &Test12::scrollRect); }

void Test12::onBeginDrag(const PointerEventData& e) {
    if (ScrollRect* s = scrollRect.get()) s->onBeginDrag(e);
}

void Test12::onDrag(const PointerEventData& e) {
    // Set even without a scroll view; stays true until onEndDrag.
    moved = true;
    if (ScrollRect* s = scrollRect.get()) s->onDrag(e);
}

void Test12::onEndDrag(const PointerEventData& e) {
    moved = false;
    if (ScrollRect* s = scrollRect.get()) s->onEndDrag(e);
}

void Test12::onPointerClick(const PointerEventData&) {
    if (!moved) Log::info("Clicked item : ", iname);
}

} // namespace bq
