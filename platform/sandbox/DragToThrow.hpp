#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

/// A debugging aid for the engine's sandbox: press on the body's collider, drag away and let go,
/// and the body is thrown the other way with a speed proportional to the drag. The line renderer
/// on the same object, when there is one, shows the drag.
class DragToThrow : public Component {
public:
    float speedPerUnit = 4.0f; // world units per second of launch speed per world unit of drag
    float maxSpeed = 20.0f;

    void onMouseDown() override;
    void update() override;

private:
    bool aiming_ = false;
    Vec2 start_;
};

} // namespace bq
