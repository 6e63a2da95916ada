#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Snaps the camera to the ball after a portal. For now only its shared flag.
class TeleportCamera : public Component {
public:
    /// The camera has been snapped to the ball since the last portal entry.
    static inline bool red = false;
};

} // namespace bq
