#pragma once
#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class RectTransform;

/// The look of an on/off switch on its track (the object's own image): on, the track is lit and
/// the knob sits at the right end; off, the track is grey and the knob at the left. The state
/// label takes the side the knob leaves free, so the two states differ in more than a colour.
class SwitchLook : public Component {
public:
    Handle<RectTransform> knob;
    Handle<RectTransform> label; // optional
    Color onColor{67, 160, 71, 255};
    Color offColor{92, 107, 130, 255};
    float inset = 10; // canvas units between the knob and the track's end

    void show(bool on);
    [[nodiscard]] bool isOn() const { return on_; }

private:
    bool on_ = true;
};

} // namespace bq
