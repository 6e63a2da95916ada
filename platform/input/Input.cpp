#include "platform/input/Input.hpp"

namespace bq {

Input::State& Input::state() {
    static State s;
    return s;
}

bool Input::getMouseButtonDown(int button) { return button == 0 && state().down; }
bool Input::getMouseButton(int button) { return button == 0 && state().held; }
bool Input::getMouseButtonUp(int button) { return button == 0 && state().up; }
Vec2 Input::mousePosition() { return state().position; }

int Input::touchCount() { return state().touchVisible ? 1 : 0; }

Touch Input::getTouch(int index) {
    const State& s = state();
    if (index != 0 || !s.touchVisible) return {};
    return {0, s.phase, s.position, s.position - s.lastPosition};
}

void Input::beginFrame() {
    State& s = state();
    s.down = s.up = false;
    s.lastPosition = s.position;
    if (s.touching) s.phase = TouchPhase::Stationary;
    else s.touchVisible = false;
}

void Input::press(Vec2 screen) {
    State& s = state();
    s.position = s.lastPosition = screen;
    s.down = s.held = s.touching = s.touchVisible = true;
    s.phase = TouchPhase::Began;
}

void Input::move(Vec2 screen) {
    State& s = state();
    s.position = screen;
    if (s.touching && s.phase != TouchPhase::Began) s.phase = TouchPhase::Moved;
}

void Input::release(Vec2 screen) {
    State& s = state();
    s.position = screen;
    if (!s.held) return;
    s.held = s.touching = false;
    s.up = true;
    s.phase = TouchPhase::Ended;
}

void Input::reset() { state() = State{}; }

} // namespace bq
