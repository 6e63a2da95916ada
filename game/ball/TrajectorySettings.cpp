/*
 * Turns JSON into the settings of the preview's dots, read either from a file and shared through a
 * cache, or from an object written in the field itself. Both ways end in the two-argument
 * `fromJson`, which checks keys and values and throws at the first fault. The field reader at the
 * end rethrows such faults as `FieldError`.
 */
#include "game/ball/TrajectorySettings.hpp"

#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/JsonFields.hpp"
#include "platform/core/SceneFile.hpp"

namespace bq::BallTrajectory {

namespace {
float number(const nlohmann::json& j, const char* key, const std::string& where) {
    if (!j.contains(key)) throw std::runtime_error(where + ": \"" + key + "\" is missing");
    if (!j[key].is_number())
        throw std::runtime_error(where + ": \"" + key + "\": expected a number, got " + j[key].dump());
    return j[key].get<float>();
}

Curve curve(const nlohmann::json& j, const char* key, const std::string& where) {
    if (!j.contains(key)) throw std::runtime_error(where + ": \"" + key + "\" is missing");
    // Whatever `curveFromJson` throws is rethrown with the file and key in front, so the message
    // says which curve is at fault.
    try {
        return curveFromJson(j[key]);
    } catch (const std::exception& e) {
        throw std::runtime_error(where + ": \"" + key + "\": " + e.what());
    }
}
} // namespace

std::shared_ptr<TrajectorySettings> TrajectorySettings::fromJson(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where + ": expected an object of trajectory settings");
    static const char* const kKeys[] = {"sizeOverDistance", "maxSize",   "minSize",         "alphaOverDistance",
                                        "minAlpha",         "maxnAlpha", "distanceBetween", "speed"};
    // Unknown keys are refused before any value is read, so a misspelt key is reported by its own
    // name and not as a missing one: "maxAlpha" fails here, since the key is spelled "maxnAlpha".
    // A "comment" key passes and is ignored.
    for (const auto& [key, value] : j.items()) {
        bool known = key == "comment";
        for (const char* k : kKeys)
            known |= key == k;
        if (!known) throw std::runtime_error(where + ": unknown key \"" + key + "\"");
    }
    auto s = std::make_shared<TrajectorySettings>();
    s->sizeOverDistance = curve(j, "sizeOverDistance", where);
    s->maxSize = number(j, "maxSize", where);
    s->minSize = number(j, "minSize", where);
    s->alphaOverDistance = curve(j, "alphaOverDistance", where);
    s->minAlpha = number(j, "minAlpha", where);
    s->maxnAlpha = number(j, "maxnAlpha", where);
    s->distanceBetween = number(j, "distanceBetween", where);
    s->speed = number(j, "speed", where);
    // Every dot sits a whole spacing further along: a spacing of 0 would lay infinitely many.
    if (s->distanceBetween <= 0) throw std::runtime_error(where + ": \"distanceBetween\" must be above 0");
    return s;
}

std::shared_ptr<TrajectorySettings> TrajectorySettings::load(const std::string& path) {
    // The map holds a strong reference, so a loaded file stays in memory for the run and later
    // edits to it on disk are not picked up.
    static std::map<std::string, std::shared_ptr<TrajectorySettings>> cache;
    const std::string file = Engine::current().asset(path).string();
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    nlohmann::json doc;
    try {
        doc = SceneFile::readJson(file);
    } catch (const SceneFileError& e) {
        throw std::runtime_error(e.what());
    }
    auto s = fromJson(doc, file);
    // Stored only once parsing has succeeded: a file that failed is read again on the next call.
    cache[file] = s;
    return s;
}

// An inline object gets settings of its own, outside the cache. If loading throws, `out` keeps its
// earlier value.
void fromJson(const nlohmann::json& j, std::shared_ptr<TrajectorySettings>& out, LoadContext& ctx) {
    try {
        if (j.is_null())
            out.reset();
        else if (j.is_string())
            out = TrajectorySettings::load(j.get<std::string>());
        else
            out = TrajectorySettings::fromJson(j, ctx.file);
    } catch (const std::runtime_error& e) {
        throw FieldError(e.what());
    }
}

} // namespace bq::BallTrajectory
