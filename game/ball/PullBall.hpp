#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

class LineRenderer;
class Rigidbody2D;

/// The second, simpler ball: an aim begins by touching the ball itself, a circle around the ball
/// grows with the drag, and the release launches along the reversed drag with no clamp. A slow
/// landing makes the body kinematic until the next aim.
class PullBall : public Component {
public:
    int vertexCount = 40;
    float lineWidth = 0.2f;
    Handle<SceneObject> circle; // the ball's body graphics
    Handle<SceneObject> Arrow;
    float ScaleArrow = 1;       // drag length over arrow scale; never 0
    Handle<SceneObject> cursor; // shown while aiming
    std::string tagName;        // colliders that count as a landing
    float shootingPower = 10;   // force per world unit of drag
    bool onGround = false;

    void start() override;
    void update() override;
    void onCollisionEnter2D(const Collision2D& collision) override;

    // Read by tests and reports.
    [[nodiscard]] float aimRadius() const { return radius; }
    [[nodiscard]] bool armed() const { return aiming; }

private:
    friend struct PullBallFields;
    void drawCircle();
    void setArrowScale(Vec3 s);

    Handle<Rigidbody2D> rb;
    float radius = 0;
    Handle<LineRenderer> lineRenderer;
    bool aiming = false;
    float lastLaunchDrag = 0;
    float flightSpeed = 0;
    Vec2 shooting;
    bool touchOnBall = false;
};

} // namespace bq
