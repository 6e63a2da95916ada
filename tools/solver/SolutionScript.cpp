/*
 * Turns a shot into timed press, drag and release events, writes such events out as a script file,
 * and decides whether a newly found script may take the place of the committed one. A script
 * passes from `of`, which wraps a node's events, to `save`, which lays them out as text. `place`
 * works on files alone: the fresh script must already be saved, and replays through SolutionCheck
 * decide which file stays.
 */
#include "tools/solver/SolutionScript.hpp"

#include <cmath>
#include <numbers>
#include <sstream>

#include "platform/core/AtomicFile.hpp"
#include "platform/core/Log.hpp"
#include "tools/solver/SolutionCheck.hpp"

namespace bq {

namespace {
constexpr double kHold[] = {0.05, 0.1, 0.2}; // seconds from the press to the two moves and the release
}

double SolutionScript::milli(double v) { return std::round(v * 1000.0) / 1000.0; }

nlohmann::json SolutionScript::eventsOf(float x, float y, double time, const LevelSolver::Shot& shot) {
    const double a = shot.angle * std::numbers::pi / 180.0;
    const double bx = milli(x), by = milli(y);
    // The drag goes away from where the ball should fly.
    const double dx = -shot.length * std::cos(a), dy = -shot.length * std::sin(a);
    // Rounded up, not to nearest, so the press never falls before the wait is over: time 1.2342
    // with no wait gives 1.2352, then 1.236.
    const double t = std::ceil((time + shot.wait + 0.001) * 1000.0) / 1000.0;
    auto at = [](double when, const char* type, double px, double py) {
        nlohmann::ordered_json e;
        e["t"] = milli(when);
        e["type"] = type;
        e["x"] = milli(px);
        e["y"] = milli(py);
        e["space"] = "world";
        return e;
    };
    nlohmann::json list = nlohmann::json::array();
    // The first move stops halfway and the second at the full drag; the release repeats that last
    // point, so letting go does not change the aim.
    for (const auto& e : {at(t, "down", bx, by), at(t + kHold[0], "move", bx + dx / 2, by + dy / 2),
                          at(t + kHold[1], "move", bx + dx, by + dy), at(t + kHold[2], "up", bx + dx, by + dy)})
        list.push_back(nlohmann::json::parse(e.dump()));
    return list;
}

nlohmann::json SolutionScript::of(const LevelSolver::Node& node, const std::string& comment) {
    return {{"comment", comment}, {"events", node.events}};
}

bool SolutionScript::save(const nlohmann::json& script, const std::filesystem::path& file) {
    std::ostringstream text;
    text << "{\n  \"comment\": " << script.value("comment", nlohmann::json("")).dump() << ",\n  \"events\": [\n";
    // `script` must hold "events", and each event all five keys below: a const lookup of a missing
    // key is undefined in this JSON library.
    const auto& events = script["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        nlohmann::ordered_json line;
        // Plain JSON objects keep their keys sorted by name, so the reading order is set again
        // here.
        for (const char* key : {"t", "type", "x", "y", "space"})
            line[key] = e[key];
        std::string s = line.dump();
        // One space after each separator, as the hand-written scripts have.
        std::string spaced;
        // Tracks whether `ch` lies inside a string, so that only separators between values get a
        // space: `"t":1.236,"x":2.5` becomes `"t": 1.236, "x": 2.5`.
        bool quoted = false;
        for (char ch : s) {
            spaced += ch;
            if (ch == '"') quoted = !quoted;
            if (!quoted && (ch == ':' || ch == ',')) spaced += ' ';
        }
        text << "    " << spaced << (i + 1 < events.size() ? ",\n" : "\n");
    }
    text << "  ]\n}\n";
    if (!file.parent_path().empty()) {
        // `ec` only keeps this call from throwing; success is judged by the write below, where an
        // empty string means it worked.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    const std::string why = AtomicFile::write(file, text.str());
    if (!why.empty()) {
        Log::error("solver: ", file.string(), " could not be written: ", why);
        return false;
    }
    return true;
}

// Only the stem of the level counts, so maps of the same name in different directories share one
// solution file.
std::filesystem::path SolutionScript::solutionFor(const std::filesystem::path& level) {
    return std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "levels" / "solutions" /
           ("solve_" + level.stem().string() + ".json");
}

std::filesystem::path SolutionScript::besideOf(const std::filesystem::path& committed) {
    return committed.parent_path() / (committed.stem().string() + ".new.json");
}

SolutionScript::Placement SolutionScript::place(const std::filesystem::path& level,
                                                const std::filesystem::path& committed,
                                                const std::filesystem::path& fresh, const std::filesystem::path& game) {
    // The committed script is replayed first: when it wins, the fresh one needs no replay and
    // nothing is moved.
    const SolutionCheck::Verdict old = SolutionCheck::check(level, committed, game);
    // Whether a solution wins decides its place; the par follows whichever is kept.
    if (old.won) return {fresh, committed.filename().string() + " still wins and is left as it is"};
    const SolutionCheck::Verdict now = SolutionCheck::check(level, fresh, game);
    if (!now.won)
        return {fresh, "it did not win when replayed (" + now.line + "), so it does not take the place of " +
                           committed.filename().string()};
    std::error_code ec;
    // Until this rename succeeds the committed file is untouched, so each earlier return, and a
    // failed rename, reports the new solution at `fresh`.
    std::filesystem::rename(fresh, committed, ec);
    if (ec)
        return {fresh,
                committed.filename().string() + " could not be replaced (" + ec.message() + ") and is left as it is"};
    return {committed,
            old.kind == SolutionCheck::Kind::Missing
                ? std::string("a replay of it wins")
                : "a replay of it wins, and it replaces " + committed.filename().string() + ", which no longer did"};
}

} // namespace bq
