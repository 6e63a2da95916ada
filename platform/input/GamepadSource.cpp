/*
 * Owns the SDL controller handles and turns SDL events into script events. The constructor starts
 * the subsystem, translate() opens and closes pads as they come and go, and the destructor undoes
 * both. Gamepad is only read here, to learn what is held when a pad leaves; the returned events
 * still have to be applied by the caller.
 */
#include "platform/input/GamepadSource.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/input/Gamepad.hpp"

namespace bq {

GamepadSource::GamepadSource() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::error("input: could not start SDL's gamepads: ", SDL_GetError());
        return;
    }
    // Stays false after a failed start, so the destructor quits the subsystem only if this object
    // started it.
    started_ = true;
}

GamepadSource::~GamepadSource() {
    // The pads have to be closed while the subsystem is still running, so this comes before the
    // quit.
    for (SDL_GameController* pad : pads_)
        SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::vector<InputScript::Event> GamepadSource::translate(const SDL_Event& e, double t) {
    std::vector<InputScript::Event> out;
    auto event = [&](InputScript::Type type, const char* name) {
        InputScript::Event ev;
        ev.t = t;
        ev.type = type;
        ev.name = name ? name : "";
        return ev;
    };
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // SDL also announces the pads present at start-up this way.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            Log::info("input: gamepad \"", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?",
                      "\" connected");
            pads_.push_back(pad);
        } else {
            Log::warning("input: a gamepad could not be opened: ", SDL_GetError());
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
        // Only pads in pads_ are closed here, which leaves a controller opened elsewhere to its
        // owner.
        if (!gone || std::find(pads_.begin(), pads_.end(), gone) == pads_.end()) break;
        std::erase(pads_, gone);
        SDL_GameControllerClose(gone);
        Log::info("input: a gamepad was disconnected");
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
            // Null names are skipped, and so are buttons that are not held, so a pad unplugged at
            // rest yields no events.
            if (!name || !Gamepad::getButton(name)) continue;
            InputScript::Event up = event(InputScript::Type::Button, name);
            out.push_back(up);
        }
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a));
            if (name && Gamepad::axis(name) != 0) out.push_back(event(InputScript::Type::Axis, name));
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        if (auto ev = control(e, t)) out.push_back(*ev);
        break;
    default:
        break;
    }
    return out;
}

std::optional<InputScript::Event> GamepadSource::control(const SDL_Event& e, double t) {
    InputScript::Event ev;
    ev.t = t;
    if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        // SDL returns no name for a value outside its enum, and an event without a name could not
        // be matched to a button.
        if (!name) return std::nullopt;
        ev.type = InputScript::Type::Button;
        ev.name = name;
        ev.down = e.type == SDL_CONTROLLERBUTTONDOWN;
        return ev;
    }
    if (e.type == SDL_CONTROLLERAXISMOTION) {
        const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
        if (!name) return std::nullopt;
        ev.type = InputScript::Type::Axis;
        ev.name = name;
        // SDL axes run from -32768 to 32767, so the lowest value divides to slightly below -1 and
        // is clamped; 16384 gives about 0.5.
        ev.value = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
        return ev;
    }
    return std::nullopt;
}

} // namespace bq
