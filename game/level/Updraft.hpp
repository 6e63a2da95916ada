#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

/// An updraft: pushes the ball up while it is inside the zone, scaled by frame time so that the
/// push over a second does not depend on the frame rate.
class Updraft : public Component {
public:
    float strength = 0; // authored: force per second of frame time
    Handle<SceneObject> rider;
    bool ballInside = false;

    void update() override;
    void onTriggerEnter2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;
};

} // namespace bq
