/*
 * Keeps one shared state of the named keys: those held, and those that went down or up this frame;
 * press and release ignore calls that change nothing, and beginFrame clears the two per-frame
 * lists but keeps the held keys.
 */
#include "platform/input/Keyboard.hpp"

#include <algorithm>

namespace bq {

namespace {
bool has(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}
void drop(std::vector<std::string>& list, const std::string& key) { std::erase(list, key); }
} // namespace

Keyboard::State& Keyboard::state() {
    static State s;
    return s;
}

bool Keyboard::getKeyDown(const std::string& key) { return has(state().down, key); }
bool Keyboard::getKey(const std::string& key) { return has(state().held, key); }
bool Keyboard::getKeyUp(const std::string& key) { return has(state().up, key); }

void Keyboard::beginFrame() {
    state().down.clear();
    state().up.clear();
}

void Keyboard::press(const std::string& key) {
    State& s = state();
    if (has(s.held, key)) return;
    s.held.push_back(key);
    s.down.push_back(key);
}

void Keyboard::release(const std::string& key) {
    State& s = state();
    if (!has(s.held, key)) return;
    // The down list is left alone, so a key tapped within one frame reports both.
    drop(s.held, key);
    s.up.push_back(key);
}

void Keyboard::reset() { state() = State{}; }

} // namespace bq
