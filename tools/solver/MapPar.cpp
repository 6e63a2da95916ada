/*
 * Reads and rewrites the `par` entry in a map's "properties" array. Both ways go through load, and
 * the ordered JSON type keeps the object keys in the file's order, so a rewrite does not shuffle
 * the rest of the map.
 */
#include "tools/solver/MapPar.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.hpp"

namespace bq {

namespace {
using ordered = nlohmann::ordered_json;

std::optional<ordered> load(const std::filesystem::path& map) {
    std::ifstream in(map);
    if (!in) return std::nullopt;
    // Parsing without exceptions yields a discarded value on bad JSON, which the object test below
    // turns into nothing.
    ordered m = ordered::parse(in, nullptr, false);
    if (!m.is_object()) return std::nullopt;
    return m;
}
} // namespace

std::optional<int> MapPar::read(const std::filesystem::path& map) {
    const std::optional<ordered> m = load(map);
    if (!m || !m->contains("properties") || !(*m)["properties"].is_array()) return std::nullopt;
    // The first integer `par` wins; one stored as text or as 3.0 is passed over.
    for (const ordered& p : (*m)["properties"])
        if (p.is_object() && p.value("name", "") == "par" && p.contains("value") && p["value"].is_number_integer())
            return p["value"].get<int>();
    return std::nullopt;
}

bool MapPar::write(const std::filesystem::path& map, int par, std::string& why) {
    std::optional<ordered> m = load(map);
    if (!m) {
        why = "cannot be read as a JSON object";
        return false;
    }
    // Creates a null entry when the map has no properties, which then becomes an empty array.
    ordered& props = (*m)["properties"];
    if (props.is_null()) props = ordered::array();
    if (!props.is_array()) {
        why = "\"properties\" is not an array";
        return false;
    }
    ordered kept = ordered::array();
    // Drops every old `par`, duplicates included: par 3, music, par 4 written with 2 becomes
    // music, par 2.
    for (ordered& p : props)
        if (!(p.is_object() && p.value("name", "") == "par")) kept.push_back(std::move(p));
    kept.push_back(ordered{{"name", "par"}, {"type", "int"}, {"value", par}});
    // Tiled keeps a map's properties in name order.
    std::stable_sort(kept.begin(), kept.end(), [](const ordered& a, const ordered& b) {
        return a.is_object() && b.is_object() && a.value("name", "") < b.value("name", "");
    });
    props = std::move(kept);
    // The write returns its error text, so an empty `why` means success.
    why = AtomicFile::write(map, m->dump(1) + "\n");
    return why.empty();
}

} // namespace bq
