#include "platform/input/InputScript.hpp"
#include "platform/core/JsonText.hpp"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/InputFile.hpp"
#include "platform/core/Log.hpp"

namespace bq {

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
    }
    return "?";
}

const char* InputScript::name(Space s) { return s == Space::World ? "world" : "screen"; }

InputScript InputScript::load(const std::filesystem::path& file) {
    std::string text;
    try {
        text = InputFile::read(file, InputFile::kMaxInputScriptBytes, "an input script");
    } catch (const InputFileError& e) {
        const std::string why = e.opened() ? e.problem() : "cannot be opened";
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
            return s.is_object() && s.contains(key) && s[key].is_number_integer() ? s[key].get<long long>() : 0LL;
        };
        const long long w = size("width"), h = size("height");
        if (w > 0 && h > 0 && w <= 100000 && h <= 100000)
            script.screen = std::pair{static_cast<int>(w), static_cast<int>(h)};
        else
            throw InputScriptError(where + ": \"screen\" must be {\"width\": W, \"height\": H}");
    }

    bool held = false;
    double lastT = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& e = list[i];
        auto fail = [&](const std::string& what) {
            throw InputScriptError(where + ": event " + std::to_string(i) + ": " + what);
        };
        if (!e.is_object()) fail("expected an object, got " + e.dump());
        auto number = [&](const char* key) {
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
        if (ev.t < lastT) fail("\"t\" " + e["t"].dump() + " is earlier than the event before it");
        lastT = ev.t;

        if (!e.contains("type")) fail("missing \"type\"");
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
        else
            fail("\"type\" must be \"down\", \"move\", \"up\", \"back\" or \"wheel\", got " + e["type"].dump());
        if (ev.type == Type::Back || ev.type == Type::Wheel) {
            if (ev.type == Type::Wheel) ev.notches = static_cast<float>(number("notches"));
            script.events.push_back(ev);
            continue;
        }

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
        if (ev.type == Type::Up && !held) fail("\"up\" while the pointer is not down");
        if (ev.type == Type::Down) held = true;
        if (ev.type == Type::Up) held = false;
        script.events.push_back(ev);
    }
    return script;
}

nlohmann::json InputScript::toJson() const {
    nlohmann::json doc;
    if (screen) doc["screen"] = {{"width", screen->first}, {"height", screen->second}};
    nlohmann::json list = nlohmann::json::array();
    for (const Event& e : events)
        if (e.type == Type::Back)
            list.push_back({{"t", e.t}, {"type", name(e.type)}});
        else if (e.type == Type::Wheel)
            list.push_back({{"t", e.t}, {"type", name(e.type)}, {"notches", e.notches}});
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
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc | std::ios::binary);
        out << toJson().dump(1) << "\n";
        out.flush();
        if (!out) {
            Log::error("input recording ", file.string(), ": could not be written");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        Log::error("input recording ", file.string(), ": ", ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace bq
