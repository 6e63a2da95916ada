#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

class Rigidbody2D;

/// A platform that drops `delayTime` after the ball lands on it from above and comes back
/// `appearTime` after the fall, or at once when the ball dies (`ResetPositionOnPlayerDead`).
class FallDownPlatform : public Component {
public:
    /// A contact counts as a landing from above only this far over the platform's y (world units).
    static constexpr float kFromAbove = 0.2f;

    float delayTime = 0;             // authored
    float appearTime = 6;            // authored
    Handle<Rigidbody2D> rigidbody2D; // authored: the platform's own body, kinematic at rest
    float fallDownSpeed = 0;         // authored: the gravity scale of the fall
    bool isFalling = false;          // set by the first fall, never cleared
    Vec3 startPos;

    void start() override;
    void onCollisionEnter2D(const Collision2D& collision) override;

    void FallDown();
    void ResetPositionOnPlayerDead();
};

} // namespace bq
