/*
 * Keeps one shared button and axis state, which the feeding calls change and the queries read.
 * Each frame beginFrame() must run before that frame's setButton() calls, or it would wipe their
 * edges.
 */
#include "platform/input/Gamepad.hpp"

#include <algorithm>

namespace bq {

namespace {
bool has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
} // namespace

Gamepad::State& Gamepad::state() {
    static State s;
    return s;
}

bool Gamepad::getButtonDown(const std::string& button) { return has(state().down, button); }
bool Gamepad::getButton(const std::string& button) { return has(state().held, button); }
bool Gamepad::getButtonUp(const std::string& button) { return has(state().up, button); }

float Gamepad::axis(const std::string& axis) {
    const auto it = state().axes.find(axis);
    return it == state().axes.end() ? 0.0f : it->second;
}

void Gamepad::beginFrame() {
    state().down.clear();
    state().up.clear();
}

void Gamepad::setButton(const std::string& button, bool down) {
    State& s = state();
    // Repeats are dropped, so a button reported down twice makes one edge. A press and release
    // within one frame leave the name in both down and up, but not in held.
    if (down == has(s.held, button)) return;
    if (down) {
        s.held.push_back(button);
        s.down.push_back(button);
    } else {
        std::erase(s.held, button);
        s.up.push_back(button);
    }
}

void Gamepad::setAxis(const std::string& axis, float value) { state().axes[axis] = std::clamp(value, -1.0f, 1.0f); }

void Gamepad::reset() { state() = State{}; }

} // namespace bq
