#pragma once
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

class Ball;
class ParticleBurst;
class LineRenderer;
class SpriteRenderer;

/// How a shot feels, on the ball beside `Ball`: a dust puff sized by the landing speed, a slight
/// shake of the picture after a hard landing, a faint trail in flight and an arrow that turns from
/// calm to tense as the drag nears its longest. It only draws: it reads the ball and never changes
/// it, and the shake moves the drawing, not the camera the aim goes through. With the saved
/// "ReduceMotion" set there is no shake and no trail.
class ShotFeel : public Component {
public:
    Handle<SceneObject> dust;  // a ParticleBurst, played where the ball lands
    Handle<SceneObject> trail; // a LineRenderer in world space
    float dustSpeed = 3;       // world units per second of fall below which a landing raises no dust
    float hardSpeed = 11;      // world units per second of fall from which the view shakes
    float shakePixels = 5;
    float shakeTime = 0.22f; // seconds
    int trailPoints = 12;
    float trailSpacing = 0.35f; // world units between the trail's points
    Color calm{255, 210, 60, 255}, tense{255, 70, 40, 255};
    float minShaftWidth = 0.16f;  // world units
    Vec2 headWidth{0.45f, 0.95f}; // world units: at no pull, at the longest

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void lateUpdate() override;
    void onCollisionEnter2D(const Collision2D& collision) override;

    /// The shake of the picture now, in pixels (zero at rest).
    [[nodiscard]] Vec2 shakeOffset() const { return offset_; }
    [[nodiscard]] bool reduceMotion() const;

private:
    void tintArrow();
    void followTrail();

    Handle<Ball> ballController_;
    Handle<SpriteRenderer> shaft_, head_;
    Vec2 lastVelocity_;
    float shakeLeft_ = 0, shakeClock_ = 0;
    Vec2 offset_;
    std::vector<Vec3> drops_; // where the trail's points were left, newest first
};

} // namespace bq
