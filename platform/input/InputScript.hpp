#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Vec2.hpp"

namespace bq {

/// A script that cannot be played; the message names the file, the event's index and what is wrong.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Pointer events to replay, or recorded from a run:
///   {"events": [{"t": 1.25, "type": "down", "x": 3.0, "y": -1.5, "space": "world"}, ...]}
/// `t` is seconds of unscaled time since the run's first scene started (never decreasing);
/// `type` is "down", "move" or "up"; `space` is "world" (converted through the main camera in the
/// frame the event is due) or "screen" (pixels, origin top left). A recording also notes the
/// screen size it was made at under "screen". Two more types have no place: "back" presses the
/// platform's back button (Escape), and "wheel" turns the mouse wheel by `notches` (positive up)
/// where the pointer last was.
/// Keys and gamepads have no place either: "keydown" and "keyup" name a `key` as SDL names keys
/// ("Left", "Space"); "button" names a gamepad `button` as SDL's game-controller API does ("a") and
/// whether it went `down` (true) or up; "axis" sets a gamepad `axis` ("leftx") to a `value` from -1 to 1.
struct InputScript {
    enum class Type { Down, Move, Up, Back, Wheel, KeyDown, KeyUp, Button, Axis };
    enum class Space { World, Screen };
    struct Event {
        double t = 0;
        Type type = Type::Move;
        Vec2 position;
        Space space = Space::Screen;
        float notches = 0; // a wheel event's
        std::string name;  // the key, button or axis
        bool down = false; // a button event's
        float value = 0;   // an axis event's
        bool operator==(const Event&) const = default;
        /// A pointer's event, the other members at their defaults.
        static Event pointer(double t, Type type, Vec2 position, Space space) {
            Event e;
            e.t = t;
            e.type = type;
            e.position = position;
            e.space = space;
            return e;
        }
    };

    std::vector<Event> events;
    std::optional<std::pair<int, int>> screen; // width, height in pixels, when recorded

    /// Reads and checks a script file. Throws `InputScriptError`.
    [[nodiscard]] static InputScript load(const std::filesystem::path& file);
    /// Checks a parsed document; `file` names it in messages. Throws `InputScriptError`.
    [[nodiscard]] static InputScript parse(const nlohmann::json& doc, const std::string& file);
    [[nodiscard]] nlohmann::json toJson() const;
    /// Writes the script (a temporary file renamed into place); false with a logged error on failure.
    bool save(const std::filesystem::path& file) const;

    [[nodiscard]] static const char* name(Type t);
    [[nodiscard]] static const char* name(Space s);
};

} // namespace bq
