/*
 * Translates key and button names into menu commands through two tables and gathers them in one
 * bit mask. `fromKey` and `fromButton` set bits through `press`, and `pressed` reads them without
 * clearing. `beginFrame` empties the mask, so it must run before a frame's input is fed in, or
 * that input is lost.
 */
#include "platform/input/MenuInput.hpp"

#include <string_view>

#include "platform/input/Input.hpp"

namespace bq {

namespace {
std::uint32_t asked = 0; // one bit per command

// Up is 0 and gives 1, Submit is 4 and gives 16. The mask has room for 32 commands.
std::uint32_t bit(MenuInput::Command c) { return 1u << static_cast<unsigned>(c); }

struct Binding {
    std::string_view name;
    MenuInput::Command command;
    bool repeats; // a held arrow keeps moving, as a held key does in a text field
};

using C = MenuInput::Command;
constexpr Binding kKeys[] = {
    {"Up", C::Up, true},
    {"Down", C::Down, true},
    {"Left", C::Left, true},
    {"Right", C::Right, true},
    {"Return", C::Submit, false},
    {"Keypad Enter", C::Submit, false},
    {"PageUp", C::PagePrevious, false},
    {"PageDown", C::PageNext, false},
};
constexpr Binding kButtons[] = {
    {"dpup", C::Up, true},
    {"dpdown", C::Down, true},
    {"dpleft", C::Left, true},
    {"dpright", C::Right, true},
    {"a", C::Submit, false},
    {"leftshoulder", C::PagePrevious, false},
    {"rightshoulder", C::PageNext, false},
};
} // namespace

bool MenuInput::pressed(Command c) { return (asked & bit(c)) != 0; }
void MenuInput::press(Command c) { asked |= bit(c); }
void MenuInput::beginFrame() { asked = 0; }

bool MenuInput::fromKey(const std::string& key, bool repeat) {
    for (const Binding& b : kKeys) {
        if (b.name != key) continue;
        // A repeated Return sets no bit but still counts as a key the menus use.
        if (!repeat || b.repeats) press(b.command);
        return true;
    }
    return false;
}

bool MenuInput::fromButton(const std::string& button) {
    if (button == "b") {
        // Back is no menu command, so the mask stays as it is.
        Input::pressBack();
        return true;
    }
    for (const Binding& b : kButtons)
        if (b.name == button) {
            press(b.command);
            return true;
        }
    return false;
}

} // namespace bq
