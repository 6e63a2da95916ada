#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

class SceneObject;

/// A margin camera: while the ball flies or is being aimed it follows the ball once the ball
/// strays more than a margin from the view's centre, and it never leaves its rectangle.
class MarginCamera : public Component {
public:
    float xMargin = 1; // world units
    float yMargin = 1;
    float xSmooth = 10; // catch-up rate, per second
    float ySmooth = 10;
    Vec2 maxXAndY; // upper bounds of the camera's x and y
    Vec2 minXAndY;
    Handle<SceneObject> cameraTarget; // the ball, found when the rig is created

    void awake() override;
    void fixedUpdate() override;

private:
    void TrackPlayer();
};

} // namespace bq
