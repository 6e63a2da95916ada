/*
 * Reads members of parsed JSON without throwing on a wrong type, and tests values, point lists,
 * names and paths for the conversion. The readers share one pattern: an absent member gives the
 * fallback silently, a bad one also adds a fault. Faults name just the key, so the caller must add
 * the place.
 */
#include "platform/core/TiledJson.hpp"

#include <cctype>
#include <cmath>

namespace bq {

using nlohmann::json;

bool TiledJson::sane(double v) { return std::isfinite(v) && std::abs(v) <= kMaxMapNumber; }

double TiledJson::number(const json& o, const char* key, double fallback, std::vector<std::string>& faults) {
    const auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_number()) {
        faults.push_back(inQuotes(key) + " is not a number");
        return fallback;
    }
    if (!sane(it->get<double>())) {
        faults.push_back(inQuotes(key) + " is " + it->dump() + ", past the 10000000 a map may hold");
        return fallback;
    }
    return it->get<double>();
}

bool TiledJson::boolean(const json& o, const char* key, bool fallback, std::vector<std::string>& faults) {
    const auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    faults.push_back(inQuotes(key) + " is not true or false");
    return fallback;
}

std::string TiledJson::text(const json& o, const char* key, std::vector<std::string>& faults) {
    const auto it = o.find(key);
    if (it == o.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    faults.push_back(inQuotes(key) + " is not a string");
    return {};
}

// An empty or wrongly typed `class` falls through to `type`; in the second case the fault stays
// recorded. With neither, the result is empty.
std::string TiledJson::className(const json& o, std::vector<std::string>& faults) {
    std::string cls = text(o, "class", faults);
    if (cls.empty()) cls = text(o, "type", faults);
    return cls;
}

// An empty array passes, so a caller that needs a minimum of points must count them.
bool TiledJson::isPointList(const json& v) {
    if (!v.is_array()) return false;
    for (const json& pt : v)
        if (!pt.is_object() || !pt.contains("x") || !pt["x"].is_number() || !pt.contains("y") || !pt["y"].is_number() ||
            !sane(pt["x"].get<double>()) || !sane(pt["y"].get<double>()))
            return false;
    return true;
}

// Expects points that passed isPointList. The modulo joins the last point to the first: the square
// (0,0), (2,0), (2,2), (0,2) adds 0 + 4 + 4 + 0 = 8, twice its area of 4.
double TiledJson::doubledArea(const json& points) {
    double a = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const json &p = points[i], &q = points[(i + 1) % points.size()];
        a += p["x"].get<double>() * q["y"].get<double>() - q["x"].get<double>() * p["y"].get<double>();
    }
    return a;
}

bool TiledJson::plainName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

bool TiledJson::present(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

} // namespace bq
