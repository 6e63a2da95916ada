#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Lets the player drag the view while the ball rests. Dragging switches the follow camera off
/// until the ball's next launch switches it on again.
class CameraDrag : public Component {
public:
    float smoothness = 0.2f; // of a touch's movement, per second
    // Declared with the rig; its behaviour does not use them.
    float speed = 0.1f;
    bool unusedSwitch = true;

    void update() override;
};

} // namespace bq
