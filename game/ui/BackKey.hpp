#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// The platform's back action (Escape, Android's Back) presses the button on this object, while
/// the object is shown (the level selection's back control).
class BackKey : public Component {
public:
    void update() override;
};

} // namespace bq
