#pragma once
#include <map>
#include <string>
#include <vector>

namespace bq {

/// The gamepads as the game reads them, one snapshot per frame, all pads merged into one: buttons
/// and axes by the names of SDL's game-controller API ("a", "leftshoulder"; "leftx", "righty"), so
/// any pad SDL has a mapping for reads alike. Stick axes run from -1 to 1 (y positive down),
/// triggers from 0 to 1. The input system feeds it; components only read it.
class Gamepad {
public:
    [[nodiscard]] static bool getButtonDown(const std::string& button); // went down this frame
    [[nodiscard]] static bool getButton(const std::string& button);     // held
    [[nodiscard]] static bool getButtonUp(const std::string& button);   // came up this frame
    [[nodiscard]] static float axis(const std::string& axis);           // 0 when never moved

    // Feeding side.
    static void beginFrame();
    static void setButton(const std::string& button, bool down);
    static void setAxis(const std::string& axis, float value);
    static void reset();

private:
    struct State {
        std::vector<std::string> held, down, up;
        std::map<std::string, float> axes;
    };
    static State& state();
};

} // namespace bq
