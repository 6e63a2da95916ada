#include "platform/input/MenuInput.hpp"

#include <SDL.h>

#include "platform/input/Input.hpp"

namespace bq {

namespace {
std::uint32_t asked = 0; // one bit per command

std::uint32_t bit(MenuInput::Command c) { return 1u << static_cast<unsigned>(c); }
} // namespace

bool MenuInput::pressed(Command c) { return (asked & bit(c)) != 0; }
void MenuInput::press(Command c) { asked |= bit(c); }
void MenuInput::beginFrame() { asked = 0; }

bool MenuInput::fromEvent(const SDL_Event& e) {
    using C = Command;
    if (e.type == SDL_KEYDOWN) {
        switch (e.key.keysym.sym) {
        // A held arrow keeps moving, as a held key does in a text field.
        case SDLK_UP:
            press(C::Up);
            return true;
        case SDLK_DOWN:
            press(C::Down);
            return true;
        case SDLK_LEFT:
            press(C::Left);
            return true;
        case SDLK_RIGHT:
            press(C::Right);
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (!e.key.repeat) press(C::Submit);
            return true;
        case SDLK_PAGEUP:
            if (!e.key.repeat) press(C::PagePrevious);
            return true;
        case SDLK_PAGEDOWN:
            if (!e.key.repeat) press(C::PageNext);
            return true;
        default:
            return false;
        }
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            press(C::Up);
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            press(C::Down);
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            press(C::Left);
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            press(C::Right);
            return true;
        case SDL_CONTROLLER_BUTTON_A:
            press(C::Submit);
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            Input::pressBack();
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            press(C::PagePrevious);
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            press(C::PageNext);
            return true;
        default:
            return false;
        }
    }
    return false;
}

} // namespace bq
