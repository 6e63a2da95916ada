/*
 * Holds one shared pointer state that the feeding calls write and the queries read. A frame begins
 * with beginFrame(), which ages the previous frame's flags and phases, followed by that frame's
 * events and then the readers. Capture hides presses and touches only at reading time, so the
 * state stays current underneath and shows again once capture ends.
 */
#include "platform/input/Input.hpp"

#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"

namespace bq {

Input::State& Input::state() {
    static State s;
    return s;
}

bool Input::getMouseButtonDown(int button) { return button == 0 && state().down && !hidden(); }
bool Input::getMouseButton(int button) { return button == 0 && state().held && !hidden(); }
bool Input::getMouseButtonUp(int button) { return button == 0 && state().up && !hidden(); }
Vec2 Input::mousePosition() { return state().position; }
Vec2 Input::pointerDelta() { return hidden() ? Vec2{} : state().position - state().lastPosition; }

void Input::setCaptured(bool captured) { state().captured = captured; }
bool Input::captured() { return state().captured; }
// A counter instead of a flag, so that nested scopes work: the pointer is hidden again only when
// the last one closes.
Input::RawAccess::RawAccess() { ++state().rawReaders; }
Input::RawAccess::~RawAccess() { --state().rawReaders; }
bool Input::backButtonDown() { return state().back; }
bool Input::hasFocus() { return state().focused; }
Vec2 Input::mouseScrollDelta() { return state().wheel; }

Signal<>& Input::backButton() {
    static Signal<> s;
    return s;
}

int Input::touchCount() {
    const State& s = state();
    if (hidden()) return 0;
    int n = 0;
    for (const Finger& f : s.fingers)
        n += f.used ? 1 : 0;
    if (n > 0) return n;
    return s.touchVisible ? 1 : 0;
}

Touch Input::getTouch(int index) {
    // The index counts occupied slots and is not a fingerId: with finger 0 gone and finger 1 still
    // down, index 0 returns finger 1.
    const State& s = state();
    int i = 0;
    for (const Finger& f : s.fingers)
        if (f.used && i++ == index) return f.touch;
    Touch none; // no such finger: nothing begins
    none.phase = TouchPhase::Canceled;
    // While platform fingers exist the primary pointer is not offered as a touch, so one contact
    // is not reported twice.
    if (i > 0 || index != 0 || !s.touchVisible) return none;
    return {0, s.phase, s.position, s.position - s.lastPosition};
}

Input::Finger* Input::finger(std::int64_t id) {
    for (Finger& f : state().fingers)
        if (f.used && f.platformId == id) return &f;
    return nullptr;
}

void Input::beginFrame() {
    State& s = state();
    s.down = s.up = s.back = false;
    s.wheel = {};
    // Taken before this frame's events arrive, so the delta covers all the moves that follow.
    s.lastPosition = s.position;
    // A release clears touching but leaves touchVisible set; the touch therefore shows as Ended
    // until this call in the next frame.
    if (s.touching)
        s.phase = TouchPhase::Stationary;
    else
        s.touchVisible = false;
    for (Finger& f : s.fingers) {
        if (!f.used) continue;
        if (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled) {
            // Frees the slot and its finger number only now, after readers have had a frame to see
            // the end.
            f = Finger{};
            continue;
        }
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = {};
        f.lastPosition = f.touch.position;
    }
}

void Input::press(Vec2 screen) {
    State& s = state();
    // Setting both positions keeps the jump to the press point out of pointerDelta().
    s.position = s.lastPosition = screen;
    s.down = s.held = s.touching = s.touchVisible = true;
    s.phase = TouchPhase::Began;
}

void Input::move(Vec2 screen) {
    State& s = state();
    s.position = screen;
    // Began outlasts moves in the same frame, otherwise a quick press and drag would hide the
    // start from readers.
    if (s.touching && s.phase != TouchPhase::Began) s.phase = TouchPhase::Moved;
}

void Input::release(Vec2 screen) {
    State& s = state();
    s.position = screen;
    // Without a matching press only the position is updated, so no up edge appears.
    if (!s.held) return;
    s.held = s.touching = false;
    s.up = true;
    s.phase = TouchPhase::Ended;
}

void Input::fingerDown(std::int64_t id, Vec2 screen) {
    State& s = state();
    Finger* f = finger(id);
    if (!f) {
        for (Finger& slot : s.fingers)
            if (!slot.used) {
                f = &slot;
                break;
            }
        if (!f) return; // more fingers than anyone plays with
        // The lowest free number, as platforms number fingers for games.
        auto taken = [&s](int n) {
            for (const Finger& o : s.fingers)
                if (o.used && o.touch.fingerId == n) return true;
            return false;
        };
        int number = 0;
        while (taken(number))
            ++number;
        f->used = true;
        f->platformId = id;
        f->touch.fingerId = number;
    }
    // A known id restarts in its slot with its old number, even if it was lifted earlier in this
    // frame.
    f->touch.phase = TouchPhase::Began;
    f->touch.position = f->lastPosition = screen;
    f->touch.deltaPosition = {};
}

void Input::fingerMove(std::int64_t id, Vec2 screen) {
    Finger* f = finger(id);
    if (!f) return;
    f->touch.position = screen;
    // Measured from the frame's start, not the last event: 100 to 105 to 110 gives 10.
    f->touch.deltaPosition = screen - f->lastPosition;
    if (f->touch.phase == TouchPhase::Stationary) f->touch.phase = TouchPhase::Moved;
}

void Input::fingerUp(std::int64_t id, Vec2 screen, bool canceled) {
    Finger* f = finger(id);
    if (!f) return;
    f->touch.position = screen;
    f->touch.deltaPosition = screen - f->lastPosition;
    f->touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void Input::pressBack() {
    // Set before the signal, so a listener that polls backButtonDown() already sees it.
    state().back = true;
    backButton().raise();
}

// Adds up, as several wheel events can arrive in one frame.
void Input::scroll(Vec2 notches) { state().wheel = state().wheel + notches; }

void Input::setFocus(bool focused) { state().focused = focused; }

void Input::reset() {
    // The back button's listeners stay connected, because that signal lives outside State.
    state() = State{};
    Keyboard::reset();
    Gamepad::reset();
}

} // namespace bq
