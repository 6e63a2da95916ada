#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// The platform's back action (Escape, Android's Back) presses the button on this object, while
/// the object is shown: the pause control in a level, the back control in the level selection.
class BackKey : public Component {
public:
    void update() override;
};

} // namespace bq
