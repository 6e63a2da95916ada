#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

class Camera;
class Ball;

/// The follow camera on "Main Camera": follows the ball with an offset and smoothing, keeps the
/// view inside the side walls, fits its zoom to the screen, and opens a level with a countdown,
/// a glide to the gate and back, while the ball cannot be aimed.
class FollowCamera : public Component {
public:
    /// The camera follows the ball only while true.
    static inline bool following = true;
    /// A copy of the camera's offset, published when the camera is created.
    static inline Vec3 offsetStatic{};

    static constexpr float kDepth = -260.5f; // the camera's z offset: in front of the level
    static constexpr float kWallMargin = 3;  // world units inside each wall

    Handle<SceneObject> followed; // what the camera follows
    float smoothSpeed = 0.125f;   // fraction of the remaining way per frame
    Vec3 offset{0, 0.4f, kDepth};
    bool boundByRightWall = false;    // also bound by the right wall
    float lerpTime = 0;               // seconds of the glide to the gate
    float doorToPlayerTimeSpeed = 20; // world units per second of the glide back
    float countdownValue = 0;         // seconds before the glide
    Handle<SceneObject> door;
    Handle<Ball> ballController;
    bool startMoving = true;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

    /// Re-applies the zoom for the screen and sets the vertical offset (only on wide screens).
    void SetOffset(float value);
    void ResumeFollowing();
    void startLerping();
    Task StartCountdown();
    /// Opens the level with no countdown and no glide to the gate: the ball is free at once.
    /// Call after the level is loaded and before its first frame.
    void skipOpening();

    // Read by reports and tests.
    [[nodiscard]] bool countingDown() const { return first; }
    [[nodiscard]] bool glidingToDoor() const { return toDoor; }
    [[nodiscard]] float remainingCountdown() const { return countdown; }
    [[nodiscard]] float boundCorrection() const { return wallCorrection; }

private:
    friend struct FollowCameraFields;
    [[nodiscard]] float screenAspect() const;
    void applyZoom(float orthographicSize);
    void updateBounds();
    /// Where the follow puts the camera: the ball plus the offsets, held off a bounding wall.
    [[nodiscard]] Vec3 followTarget() const;

    bool smooth = true;
    Vec3 verticalOffset{};
    float countdown = 0;
    bool toDoor = false;
    bool lerping = true;
    float startTime = 0;
    float timeSince = 0;
    float percentageComplete = 0;
    Vec3 startPosition{};
    bool first = true;
    Handle<Camera> cam;
    float leftLimit = 0, rightLimit = 0;
    float halfViewWidth = 0;
    float viewRight = 0, viewLeft = 0;
    float wallCorrection = 0;
    float heldX = 0;
    float aspect = 0; // screen width ÷ height, read once at start
    bool countdownStarted_ = false;
};

} // namespace bq
