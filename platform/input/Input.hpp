#pragma once
#include <array>
#include <cstdint>

#include "platform/core/Vec2.hpp"

namespace bq {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger (or the mouse acting as finger 0), in screen pixels with the origin at the top left.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition; // pixels moved since the last frame
};

/// The pointer as the game reads it, one snapshot per frame. The input system (window events, an input
/// script or a test) feeds it through `beginFrame` and the `press`/`move`/`release` calls; components
/// only read it. Screen positions are pixels with the origin at the top left.
class Input {
public:
    static constexpr int kMaxTouches = 10;

    // The primary pointer (button 0 is the mouse's left button or the first finger).
    [[nodiscard]] static bool getMouseButtonDown(int button = 0); // pressed this frame
    [[nodiscard]] static bool getMouseButton(int button = 0);     // held
    [[nodiscard]] static bool getMouseButtonUp(int button = 0);   // released this frame
    [[nodiscard]] static Vec2 mousePosition();
    [[nodiscard]] static int touchCount();
    [[nodiscard]] static Touch getTouch(int index);

    // Feeding side.
    /// Starts a new frame: this-frame flags clear, ended touches go, deltas restart.
    static void beginFrame();
    static void press(Vec2 screen);
    static void move(Vec2 screen);
    static void release(Vec2 screen);
    /// Forgets everything (scene tests, engine start).
    static void reset();

private:
    struct State {
        bool down = false, held = false, up = false;
        Vec2 position, lastPosition;
        bool touching = false;
        TouchPhase phase = TouchPhase::Ended;
        bool touchVisible = false; // an ended touch stays readable for the frame it ended in
    };
    static State& state();
};

} // namespace bq
