/*
 * Applies an on/off state to the track's colour, the knob's place and the label's place in one
 * call. The knob is needed for the layout: without it the state and colour still change, but the
 * label stays as it was.
 */
#include "game/ui/SwitchLook.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace bq {

BQ_COMPONENT(SwitchLook) {
    using S = SwitchLook;
    type.field("knob", &S::knob)
        .field("label", &S::label)
        .field("onColor", &S::onColor)
        .field("offColor", &S::offColor)
        .field("inset", &S::inset);
}

void SwitchLook::show(bool on) {
    on_ = on;
    if (auto* track = gameObject().getComponent<Image>()) track->setColor(on ? onColor : offColor);
    RectTransform* k = knob.get();
    if (!k) {
        Log::error("SwitchLook on \"", gameObject().name(), "\": field \"knob\" is not set");
        return;
    }
    const float end = on ? 1.0f : 0.0f;
    // With anchors and pivot on the same end, the anchored position is the gap to that end,
    // whatever the track's width.
    k->anchorMin.x = k->anchorMax.x = k->pivot.x = end;
    k->anchoredPosition.x = on ? -inset : inset;
    if (RectTransform* l = label.get()) {
        // The label fills the track but for the knob's end.
        const float room = k->sizeDelta.x + 2 * inset;
        l->anchorMin = {0, 0};
        l->anchorMax = {1, 1};
        // A knob 40 wide with an inset of 10 takes 60 units: the label is 60 narrower than the
        // track and, with a centred pivot, shifts 30 away from the knob.
        l->sizeDelta.x = -room;
        l->anchoredPosition.x = on ? -room * 0.5f : room * 0.5f;
    }
}

} // namespace bq
