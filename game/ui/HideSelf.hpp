#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// A control's way to hide the object it sits on (a panel's close control).
class HideSelf : public Component {
public:
    void Hide();
};

} // namespace bq
