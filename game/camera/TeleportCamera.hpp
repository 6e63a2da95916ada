#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

/// A trigger that snaps a camera onto the ball once after each portal trip.
class TeleportCamera : public Component {
public:
    /// The camera has been snapped to the ball since the last portal entry.
    static inline bool used = false;

    Handle<SceneObject> _camera;
    Handle<SceneObject> ballObject;

    void onTriggerEnter2D(Collider2D& other) override;
};

} // namespace bq
