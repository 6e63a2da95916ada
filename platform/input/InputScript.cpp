/*
 * Converts recorded or handwritten input between JSON and a list of timed events. Loading goes
 * from load() to parse(), which stops at the first bad event with an error that gives the file and
 * the event index. Checks cover each field as well as the sequence: times may not run backwards,
 * and presses and releases must alternate. For writing, save() serialises through toJson(), which
 * uses the same type and space words that parse() accepts.
 */
#include "platform/input/InputScript.hpp"
#include "platform/core/JsonText.hpp"

#include <cmath>
#include <fstream>

#include <set>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "platform/core/InputFile.hpp"
#include "platform/core/Log.hpp"

namespace bq {

// These words are the file format: toJson() writes them and parse() compares against its own
// literals, so a new type needs a change in both places as well as a branch in toJson() for its
// fields.
const char* InputScript::name(Type t) {
    switch (t) {
    case Type::Down:
        return "down";
    case Type::Move:
        return "move";
    case Type::Up:
        return "up";
    case Type::Back:
        return "back";
    case Type::Wheel:
        return "wheel";
    case Type::KeyDown:
        return "keydown";
    case Type::KeyUp:
        return "keyup";
    case Type::Button:
        return "button";
    case Type::Axis:
        return "axis";
    }
    return "?";
}

const char* InputScript::name(Space s) { return s == Space::World ? "world" : "screen"; }

InputScript InputScript::load(const std::filesystem::path& file) {
    std::string text;
    try {
        // The size limit is handed to the reader, so it applies before any JSON is parsed.
        text = InputFile::read(file, InputFile::kMaxInputScriptBytes, "an input script");
    } catch (const InputFileError& e) {
        const std::string why = e.opened() ? e.problem() : "cannot be opened";
        // File and JSON errors are both rethrown as InputScriptError with the path in front, so a
        // caller can handle these failures with one catch.
        throw InputScriptError("input script " + file.string() + ": " + why);
    }
    nlohmann::json doc;
    try {
        doc = JsonText::parse(text);
    } catch (const JsonTextError& e) {
        throw InputScriptError("input script " + file.string() + ": " + e.what());
    }
    return parse(doc, file.string());
}

// The file argument is used only in messages; nothing is read from disk here, so a document built
// in memory works too.
InputScript InputScript::parse(const nlohmann::json& doc, const std::string& file) {
    const std::string where = "input script " + file;
    if (!doc.is_object() || !doc.contains("events"))
        throw InputScriptError(where + ": expected an object with an \"events\" array");
    const nlohmann::json& list = doc["events"];
    if (!list.is_array()) throw InputScriptError(where + ": \"events\" must be an array, got " + list.dump());

    InputScript script;
    if (doc.contains("screen")) {
        const auto& s = doc["screen"];
        auto size = [&s](const char* key) {
            // Anything missing, or not an integer, turns into 0 and fails the range check below,
            // so one message covers all the cases. A width of 800.0 is refused as well, since JSON
            // stores it as a float.
            return s.is_object() && s.contains(key) && s[key].is_number_integer() ? s[key].get<long long>() : 0LL;
        };
        const long long w = size("width"), h = size("height");
        // The upper bound also guarantees that the casts to int cannot overflow.
        if (w > 0 && h > 0 && w <= 100000 && h <= 100000)
            script.screen = std::pair{static_cast<int>(w), static_cast<int>(h)};
        else
            throw InputScriptError(where + ": \"screen\" must be {\"width\": W, \"height\": H}");
    }

    // What is down at this point of the script: the pointer as one flag, keys and buttons by name.
    // They exist only for checking the sequence and are not stored in the result.
    bool held = false;
    std::set<std::string> keysDown, buttonsDown;
    double lastT = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& e = list[i];
        // Throws on each call, and the code after a check relies on that: it reads the field
        // without testing again.
        auto fail = [&](const std::string& what) {
            throw InputScriptError(where + ": event " + std::to_string(i) + ": " + what);
        };
        if (!e.is_object()) fail("expected an object, got " + e.dump());
        auto number = [&](const char* key) {
            // The presence test has to come first, because operator[] on a const JSON object is
            // undefined for a missing key.
            if (!e.contains(key)) fail(std::string("missing \"") + key + "\"");
            if (!e[key].is_number()) fail(std::string("\"") + key + "\" must be a number, got " + e[key].dump());
            const double v = e[key].get<double>();
            // Beyond a million units a float loses the pointer, and infinity poisons the physics.
            if (!std::isfinite(v) || std::abs(v) > 1e6) fail(std::string("\"") + key + "\" must be within a million");
            return v;
        };
        Event ev;
        ev.t = number("t");
        if (ev.t < 0) fail("\"t\" must not be negative, got " + e["t"].dump());
        // Equal times are allowed, so several events can share a moment and keep their order in
        // the list: 1.0, 1.0, 1.2 passes, while 1.0, 0.9 fails.
        if (ev.t < lastT) fail("\"t\" " + e["t"].dump() + " is earlier than the event before it");
        lastT = ev.t;

        if (!e.contains("type")) fail("missing \"type\"");
        // A type that is not a string is dumped to text such as 5 or null, which matches no word
        // below and ends in the same error.
        const std::string type = e["type"].is_string() ? e["type"].get<std::string>() : e["type"].dump();
        if (type == "down")
            ev.type = Type::Down;
        else if (type == "move")
            ev.type = Type::Move;
        else if (type == "up")
            ev.type = Type::Up;
        else if (type == "back")
            ev.type = Type::Back;
        else if (type == "wheel")
            ev.type = Type::Wheel;
        else if (type == "keydown")
            ev.type = Type::KeyDown;
        else if (type == "keyup")
            ev.type = Type::KeyUp;
        else if (type == "button")
            ev.type = Type::Button;
        else if (type == "axis")
            ev.type = Type::Axis;
        else
            fail("\"type\" must be \"down\", \"move\", \"up\", \"back\", \"wheel\", \"keydown\", \"keyup\", "
                 "\"button\" or \"axis\", got " +
                 e["type"].dump());
        auto text = [&](const char* key) {
            if (!e.contains(key)) fail(std::string("missing \"") + key + "\"");
            if (!e[key].is_string()) fail(std::string("\"") + key + "\" must be a string, got " + e[key].dump());
            return e[key].get<std::string>();
        };
        if (ev.type == Type::KeyDown || ev.type == Type::KeyUp) {
            ev.name = text("key");
            // SDL's lookup ignores case, so several spellings find the same key. The name is
            // therefore turned back from the code and compared: \"a\" finds the key but is
            // refused, because SDL spells it \"A\".
            const SDL_Keycode code = SDL_GetKeyFromName(ev.name.c_str());
            if (code == SDLK_UNKNOWN) fail("\"key\" " + e["key"].dump() + " is no key SDL knows");
            // One spelling per key, so that a script and a recording of the same run read alike.
            if (const std::string canonical = SDL_GetKeyName(code); canonical != ev.name)
                fail("\"key\" " + e["key"].dump() + " is spelt \"" + canonical + "\"");
            // Tracked per key, so different keys may overlap freely, while a repeated keydown for
            // one key is an error.
            const bool isDown = keysDown.contains(ev.name);
            if (ev.type == Type::KeyDown && isDown) fail("\"keydown\" while \"" + ev.name + "\" is already down");
            if (ev.type == Type::KeyUp && !isDown) fail("\"keyup\" while \"" + ev.name + "\" is not down");
            if (ev.type == Type::KeyDown)
                keysDown.insert(ev.name);
            else
                keysDown.erase(ev.name);
            // Keys, buttons, axes, back and wheel finish early like this, because the position and
            // space read further down belong to pointer events alone.
            script.events.push_back(ev);
            continue;
        }
        if (ev.type == Type::Button) {
            ev.name = text("button");
            if (SDL_GameControllerGetButtonFromString(ev.name.c_str()) == SDL_CONTROLLER_BUTTON_INVALID)
                fail("\"button\" " + e["button"].dump() + " is no gamepad button (\"a\", \"b\", \"start\", ...)");
            if (!e.contains("down")) fail("missing \"down\"");
            if (!e["down"].is_boolean()) fail("\"down\" must be true or false, got " + e["down"].dump());
            ev.down = e["down"].get<bool>();
            // Equality means nothing would change: down is true for a button in the set, or false
            // for one outside it. A script thus cannot begin by releasing a button.
            if (ev.down == buttonsDown.contains(ev.name))
                fail("\"" + ev.name + "\" is already " + (ev.down ? "down" : "up"));
            if (ev.down)
                buttonsDown.insert(ev.name);
            else
                buttonsDown.erase(ev.name);
            script.events.push_back(ev);
            continue;
        }
        if (ev.type == Type::Axis) {
            ev.name = text("axis");
            if (SDL_GameControllerGetAxisFromString(ev.name.c_str()) == SDL_CONTROLLER_AXIS_INVALID)
                fail("\"axis\" " + e["axis"].dump() + " is no gamepad axis (\"leftx\", \"lefty\", ...)");
            // The million limit in number() runs first, then the narrower axis range. Axis events
            // have no sequence to check, so the same value may be repeated.
            const double v = number("value");
            if (v < -1 || v > 1) fail("\"value\" must be from -1 to 1, got " + e["value"].dump());
            ev.value = static_cast<float>(v);
            script.events.push_back(ev);
            continue;
        }
        if (ev.type == Type::Back || ev.type == Type::Wheel) {
            // Only the wheel carries an amount; back is a single moment with no release, so
            // neither has any state to track.
            if (ev.type == Type::Wheel) ev.notches = static_cast<float>(number("notches"));
            script.events.push_back(ev);
            continue;
        }

        // Narrowed to float only after number() has checked the range.
        ev.position = {static_cast<float>(number("x")), static_cast<float>(number("y"))};

        if (!e.contains("space")) fail("missing \"space\" (\"world\" or \"screen\")");
        const std::string space = e["space"].is_string() ? e["space"].get<std::string>() : "";
        if (space == "world")
            ev.space = Space::World;
        else if (space == "screen")
            ev.space = Space::Screen;
        else
            fail("\"space\" must be \"world\" or \"screen\", got " + e["space"].dump());

        // A second press without a release, or a release with nothing pressed, means a broken script.
        if (ev.type == Type::Down && held) fail("\"down\" while the pointer is already down");
        // Both space and position are checked for down, move and up alike, and a move is accepted
        // whether or not the pointer is down.
        if (ev.type == Type::Up && !held) fail("\"up\" while the pointer is not down");
        if (ev.type == Type::Down) held = true;
        if (ev.type == Type::Up) held = false;
        script.events.push_back(ev);
    }
    // Nothing requires releases at the end: a script may finish with the pointer, keys or buttons
    // still down.
    return script;
}

nlohmann::json InputScript::toJson() const {
    nlohmann::json doc;
    // Left out when unset, since parse() treats a missing screen as fine but rejects one without
    // valid sizes.
    if (screen) doc["screen"] = {{"width", screen->first}, {"height", screen->second}};
    // Created as an array explicitly. A default JSON value is null, so a script without events
    // would be written as null, which parse() refuses.
    nlohmann::json list = nlohmann::json::array();
    // Each branch writes exactly the fields parse() demands for that type. The order of events is
    // kept as it stands and not checked here.
    for (const Event& e : events)
        if (e.type == Type::Back)
            list.push_back({{"t", e.t}, {"type", name(e.type)}});
        else if (e.type == Type::Wheel)
            list.push_back({{"t", e.t}, {"type", name(e.type)}, {"notches", e.notches}});
        else if (e.type == Type::KeyDown || e.type == Type::KeyUp)
            list.push_back({{"t", e.t}, {"type", name(e.type)}, {"key", e.name}});
        else if (e.type == Type::Button)
            list.push_back({{"t", e.t}, {"type", name(e.type)}, {"button", e.name}, {"down", e.down}});
        else if (e.type == Type::Axis)
            list.push_back({{"t", e.t}, {"type", name(e.type)}, {"axis", e.name}, {"value", e.value}});
        else
            list.push_back({{"t", e.t},
                            {"type", name(e.type)},
                            {"x", e.position.x},
                            {"y", e.position.y},
                            {"space", name(e.space)}});
    doc["events"] = std::move(list);
    return doc;
}

bool InputScript::save(const std::filesystem::path& file) const {
    // Written beside the target and renamed afterwards, so a failed write leaves an existing
    // recording untouched. The same directory also keeps the rename within one file system.
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename, which matters on Windows, where an
        // open file usually cannot be renamed. Binary mode keeps line ends the same on all
        // platforms.
        std::ofstream out(tmp, std::ios::trunc | std::ios::binary);
        out << toJson().dump(1) << "\n";
        // Pushes buffered data out before the test, so that a full disk shows up in the stream
        // state here and not unnoticed at closing.
        out.flush();
        if (!out) {
            Log::error("input recording ", file.string(), ": could not be written");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        // Logged before the clean-up, because remove() overwrites ec.
        Log::error("input recording ", file.string(), ": ", ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace bq
