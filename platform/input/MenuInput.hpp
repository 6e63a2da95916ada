#pragma once
#include <cstdint>

union SDL_Event;

namespace bq {

/// What the keyboard and a gamepad's buttons ask of the menus, one snapshot per frame: a direction
/// to move the focus, pressing the focused control, turning a page. The input system feeds it from
/// window events; Escape and the gamepad's B are the back button and reach `Input` instead.
class MenuInput {
public:
    enum class Command : std::uint8_t { Up, Down, Left, Right, Submit, PagePrevious, PageNext, Count };

    /// The command was asked for this frame.
    [[nodiscard]] static bool pressed(Command c);

    static void press(Command c);
    /// Clears this frame's commands.
    static void beginFrame();
    static void reset() { beginFrame(); }

    /// Takes a key or game-controller button going down; false for any other event. The gamepad's
    /// B presses the back button.
    static bool fromEvent(const SDL_Event& e);
};

} // namespace bq
