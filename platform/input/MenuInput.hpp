#pragma once
#include <cstdint>
#include <string>

namespace bq {

/// What the keyboard and a gamepad's buttons ask of the menus, one snapshot per frame: a direction
/// to move the focus, pressing the focused control, turning a page. The input system feeds it by
/// the names keys and buttons have in input scripts, so a script drives the menus as a window's
/// events do; Escape and the gamepad's B are the back button and reach `Input` instead.
class MenuInput {
public:
    enum class Command : std::uint8_t { Up, Down, Left, Right, Submit, PagePrevious, PageNext, Count };

    /// The command was asked for this frame.
    [[nodiscard]] static bool pressed(Command c);

    static void press(Command c);
    /// Clears this frame's commands.
    static void beginFrame();
    static void reset() { beginFrame(); }

    /// Takes a key going down, named as SDL names keys ("Down", "Return"); a held key's repeat
    /// (`repeat`) moves the focus again but presses nothing. False for a key the menus do not use.
    static bool fromKey(const std::string& key, bool repeat = false);
    /// Takes a gamepad button going down, named as SDL's game-controller API names it ("dpdown",
    /// "a"). B presses the back button. False for a button the menus do not use.
    static bool fromButton(const std::string& button);
};

} // namespace bq
