/*
 * Keeps a launch vector between frames and moves it by held keys and stick tilt times the elapsed
 * seconds, telling the caller whether to idle, aim or launch. An aim begins on a frame of its own:
 * that frame sets the starting vector and returns before movement or the launch button is read.
 */
#include "game/ball/KeyAim.hpp"

#include <cmath>
#include <numbers>

#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"

namespace bq {

namespace {
constexpr const char* kArrows[] = {"Left", "Right", "Up", "Down"};

float held(const char* key) { return Keyboard::getKey(key) ? 1.0f : 0.0f; }

/// A stick's tilt with y up, nothing inside the dead zone.
Vec2 stick(const char* x, const char* y) {
    const Vec2 tilt{Gamepad::axis(x), -Gamepad::axis(y)};
    // A tilt of 0.2 gives zero, while 0.3 passes whole, not rescaled from the zone's edge.
    return tilt.length() < KeyAim::kDeadZone ? Vec2{} : tilt;
}
} // namespace

KeyAim::Step KeyAim::update(float seconds, bool ready, float fullPull) {
    if (!ready) {
        engaged_ = false;
        return Step::Idle;
    }
    const bool fine = Keyboard::getKey("Left Shift") || Keyboard::getKey("Right Shift");
    const Vec2 keys{held("Right") - held("Left"), held("Up") - held("Down")};
    const Vec2 coarse = stick("leftx", "lefty"), slow = stick("rightx", "righty");
    if (!engaged_) {
        bool began = coarse != Vec2{} || slow != Vec2{};
        // Held counts too: an arrow held while the ball lands starts the aim there.
        for (const char* arrow : kArrows)
            began = began || Keyboard::getKeyDown(arrow) || Keyboard::getKey(arrow);
        if (!began) return Step::Idle;
        engaged_ = true;
        const float half = fullPull / 2;
        const float diagonal = half / std::numbers::sqrt2_v<float>;
        launch_ = {diagonal, diagonal};
        return Step::Aiming;
    }
    launch_ = launch_ + (keys * (fine ? kFineSpeed : kSpeed) + coarse * kSpeed + slow * kFineSpeed) * seconds;
    // Cutting the length keeps the direction: with fullPull 5, (6, 8) becomes (3, 4).
    if (launch_.length() > fullPull) launch_ = launch_.normalized() * fullPull;
    if (Keyboard::getKeyDown("Space") || Gamepad::getButtonDown("a")) {
        // launch_ is left set, so the caller can still read it after the aim ends.
        engaged_ = false;
        return Step::Launch;
    }
    return Step::Aiming;
}

} // namespace bq
