#pragma once
#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/input/InputScript.hpp"

namespace bq {

/// Opens every gamepad SDL has a mapping for (its own database, or `SDL_GAMECONTROLLERCONFIG`) as
/// they are plugged in and out, and turns SDL's game-controller events into script events named as
/// SDL's game-controller API names buttons and axes, so that no code here knows a device.
class GamepadSource {
public:
    GamepadSource();
    ~GamepadSource();
    GamepadSource(const GamepadSource&) = delete;
    GamepadSource& operator=(const GamepadSource&) = delete;

    [[nodiscard]] bool started() const { return started_; }
    [[nodiscard]] int padCount() const { return static_cast<int>(pads_.size()); }
    /// The script events `e` stands for, stamped `t`; none for an event of no gamepad. A pad
    /// unplugged lets go of every button held and centres every axis.
    [[nodiscard]] std::vector<InputScript::Event> translate(const SDL_Event& e, double t);
    /// The button or axis event `e` stands for, stamped `t`; needs no pad opened, so events a test
    /// injects read as a plugged pad's.
    [[nodiscard]] static std::optional<InputScript::Event> control(const SDL_Event& e, double t);

private:
    bool started_ = false;
    std::vector<SDL_GameController*> pads_;
};

} // namespace bq
