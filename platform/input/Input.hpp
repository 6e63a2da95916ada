#pragma once
#include <array>
#include <cstdint>

#include "platform/core/Signal.hpp"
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
///
/// The primary pointer is the mouse, or the first finger on a touch screen. Fingers reported by the
/// platform are the touches; with none, the primary pointer shows as touch 0 so that code written
/// for touches works with a mouse or a script.
class Input {
public:
    static constexpr int kMaxTouches = 10;

    // The primary pointer (button 0 is the mouse's left button or the first finger).
    [[nodiscard]] static bool getMouseButtonDown(int button = 0); // pressed this frame
    [[nodiscard]] static bool getMouseButton(int button = 0);     // held
    [[nodiscard]] static bool getMouseButtonUp(int button = 0);   // released this frame
    [[nodiscard]] static Vec2 mousePosition();
    /// Pixels the primary pointer moved since the last frame (x right, y down).
    [[nodiscard]] static Vec2 pointerDelta();
    [[nodiscard]] static int touchCount();
    [[nodiscard]] static Touch getTouch(int index);

    /// The platform's back button (Escape on a desktop) went down this frame.
    [[nodiscard]] static bool backButtonDown();
    /// Notches the mouse wheel turned this frame: positive up or right, negative down or left.
    [[nodiscard]] static Vec2 mouseScrollDelta();
    /// Whether the window has the focus (true until told otherwise).
    [[nodiscard]] static bool hasFocus();
    /// Raised when the back button goes down, for code that would rather listen than poll.
    static Signal<>& backButton();

    // Feeding side.
    /// Starts a new frame: this-frame flags clear, ended touches go, deltas restart.
    static void beginFrame();
    static void press(Vec2 screen);
    static void move(Vec2 screen);
    static void release(Vec2 screen);
    /// Platform fingers, by the platform's id.
    static void fingerDown(std::int64_t id, Vec2 screen);
    static void fingerMove(std::int64_t id, Vec2 screen);
    static void fingerUp(std::int64_t id, Vec2 screen, bool canceled = false);
    static void pressBack();
    static void scroll(Vec2 notches);
    static void setFocus(bool focused);
    /// Forgets everything, keys and gamepads too (scene tests, engine start).
    static void reset();

    /// While captured (a full-screen advert is up) the game reads no press, hold, release or
    /// touch; only the interface, reading inside a `RawAccess`, still sees the pointer.
    static void setCaptured(bool captured);
    [[nodiscard]] static bool captured();
    struct RawAccess {
        RawAccess();
        ~RawAccess();
        RawAccess(const RawAccess&) = delete;
        RawAccess& operator=(const RawAccess&) = delete;
    };

private:
    struct Finger {
        bool used = false;
        std::int64_t platformId = 0;
        Touch touch;
        Vec2 lastPosition;
    };
    struct State {
        bool down = false, held = false, up = false;
        Vec2 position, lastPosition;
        bool touching = false;
        TouchPhase phase = TouchPhase::Ended;
        bool touchVisible = false; // an ended touch stays readable for the frame it ended in
        std::array<Finger, kMaxTouches> fingers{};
        bool back = false;
        Vec2 wheel;
        bool focused = true;
        bool captured = false;
        int rawReaders = 0;
    };
    [[nodiscard]] static bool hidden() { return state().captured && state().rawReaders == 0; }
    static State& state();
    static Finger* finger(std::int64_t id);
};

} // namespace bq
