#pragma once
#include "platform/core/Vec2.hpp"

namespace bq {

/// Aiming the ball with no pointer: the arrow keys or a gamepad's left stick move the tip of the
/// launch (direction and pull, world units) the way a finger moves the end of a drag, Shift or the
/// right stick in fine steps; Space or the gamepad's A button launches. The first aiming input
/// starts the aim at half the full pull, up and to the right at 45 degrees.
class KeyAim {
public:
    static constexpr float kSpeed = 2.5f;     // world units a second the tip moves at full tilt
    static constexpr float kFineSpeed = 0.5f; // the same, in fine steps
    static constexpr float kDeadZone = 0.25f; // stick tilt ignored, of 1

    enum class Step { Idle, Aiming, Launch };

    /// Reads this frame's keys and sticks, `seconds` after the last frame; `ready` says the ball
    /// may be aimed now (at rest, in play), else any aim is dropped. `fullPull` is the longest
    /// pull, world units.
    Step update(float seconds, bool ready, float fullPull);
    /// Drops the aim (a pointer took over, or the ball left).
    void cancel() { engaged_ = false; }
    [[nodiscard]] bool engaged() const { return engaged_; }
    /// The launch's direction and pull, world units: the reverse of the drag that aims alike.
    [[nodiscard]] Vec2 launch() const { return launch_; }

private:
    bool engaged_ = false;
    Vec2 launch_;
};

} // namespace bq
