/*
 * Reads one entry of a Tiled properties array in two steps: read takes its name and type, and
 * fieldValue turns its value into the JSON a scene field accepts. A caller must see that fault is
 * empty before asking for the value. A null result means the property is deliberately blank, while
 * nullopt means it is wrong and problem says why.
 */
#include "platform/core/TiledProperty.hpp"

#include <vector>

#include "platform/core/JsonFields.hpp"
#include "platform/core/TiledJson.hpp"

namespace bq {

using nlohmann::json;
namespace fs = std::filesystem;

TiledProperty TiledProperty::read(const json& prop, std::size_t index) {
    TiledProperty p;
    const std::string at = "properties[" + std::to_string(index) + "]";
    if (!prop.is_object()) {
        p.fault = at + " is not an object";
        return p;
    }
    std::vector<std::string> faults;
    p.name = TiledJson::text(prop, "name", faults);
    if (!faults.empty()) {
        p.fault = at + ": " + faults.front();
        return p;
    }
    if (p.name.empty()) {
        p.fault = at + " has no name";
        return p;
    }
    // The name is already known here, so a bad type is reported by name rather than by index.
    p.type = prop.contains("type") ? TiledJson::text(prop, "type", faults) : "string";
    if (!faults.empty()) p.fault = "property " + TiledJson::inQuotes(p.name) + ": " + faults.front();
    return p;
}

std::optional<json> TiledProperty::fieldValue(const json& prop, const fs::path& mapDir, const fs::path& assets,
                                              const std::set<std::int64_t>& ids, std::string& problem) const {
    const json& v = prop.contains("value") ? prop["value"] : json();
    if (type == "object") {
        if (!v.is_number_integer()) {
            problem = "is an object reference without an object id";
            return std::nullopt;
        }
        const auto id = v.get<std::int64_t>();
        // Tiled stores an unset reference as 0, so it is answered before the lookup in ids.
        if (id == 0) return json();
        if (!ids.count(id)) {
            problem = "refers to missing object " + std::to_string(id);
            return std::nullopt;
        }
        return json{{"ref", id}};
    }
    if (type == "color") {
        // Tiled writes #aarrggbb (or #rrggbb); the scene files take #rrggbbaa.
        if (!v.is_string()) return json();
        const std::string s = v.get<std::string>();
        if (s.empty()) return json();
        // Alpha moves from the front to the back: #80ff0000 becomes #ff000080. Other lengths pass
        // through unchanged.
        if (s.size() == 9 && s[0] == '#') return json("#" + s.substr(3) + s.substr(1, 2));
        return json(s);
    }
    if (type == "file") {
        if (!v.is_string() || v.get<std::string>().empty()) return json();
        // Files are relative to the map; fields name them relative to the assets.
        std::error_code ec;
        const fs::path abs = fs::weakly_canonical(mapDir / v.get<std::string>(), ec);
        const fs::path base = fs::weakly_canonical(assets, ec);
        if (ec) {
            problem = "names a file that cannot be looked up (" + ec.message() + ")";
            return std::nullopt;
        }
        // With a map in assets/maps, ../art/a.png becomes art/a.png, with forward slashes on every
        // platform.
        return json(abs.lexically_relative(base).generic_string());
    }
    if (type == "class") {
        problem = "is a class-typed property, which levels do not use";
        return std::nullopt;
    }
    // A type outside these four also fails here. A whole number passes as a float, but 1.5 does
    // not pass as an int.
    const bool ok = (type == "bool" && v.is_boolean()) || (type == "int" && v.is_number_integer()) ||
                    (type == "float" && v.is_number()) || (type == "string" && v.is_string());
    if (!ok) {
        problem = "has a value that is not a " + type;
        return std::nullopt;
    }
    // The field's own range, said here with the property's name rather than at the build.
    if (type == "int" || type == "float") {
        // The converted number is thrown away; only the range error matters, and the original JSON
        // value is returned.
        try {
            LoadContext none;
            double d = 0;
            int i = 0;
            if (type == "int")
                fromJson(v, i, none);
            else
                fromJson(v, d, none);
        } catch (const FieldError& e) {
            problem = "has a value out of range: " + std::string(e.what());
            return std::nullopt;
        }
    }
    return v;
}

} // namespace bq
