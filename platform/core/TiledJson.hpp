#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bq {

/// Members of a Tiled map read with their JSON type checked: a wrong type adds a fault and gives
/// the fallback, so that a hand-edited map is reported, never thrown out of.
class TiledJson {
public:
    /// Pixels, degrees and offsets a map may hold: far past any level, yet a world unit apart still
    /// tells two points apart in a float, and no sum of them overflows into infinity.
    static constexpr double kMaxMapNumber = 1e7;

    [[nodiscard]] static bool sane(double v);
    [[nodiscard]] static double number(const nlohmann::json& o, const char* key, double fallback,
                                       std::vector<std::string>& faults);
    [[nodiscard]] static bool boolean(const nlohmann::json& o, const char* key, bool fallback,
                                      std::vector<std::string>& faults);
    [[nodiscard]] static std::string text(const nlohmann::json& o, const char* key, std::vector<std::string>& faults);
    /// An object's class: `class` as Tiled 1.9 writes it, else `type` as Tiled 1.8 does.
    [[nodiscard]] static std::string className(const nlohmann::json& o, std::vector<std::string>& faults);
    /// Whether `v` is an array of {x, y} points within the numbers a map may hold.
    [[nodiscard]] static bool isPointList(const nlohmann::json& v);
    /// Twice the signed area (shoelace); a polygon of points on one line has none.
    [[nodiscard]] static double doubledArea(const nlohmann::json& points);
    /// A name made of letters, digits and underscores only: one that can name a prefab file.
    [[nodiscard]] static bool plainName(const std::string& s);
    /// A name the file system refuses (too long, say) is a file that is not there, not an exception.
    [[nodiscard]] static bool present(const std::filesystem::path& file);
    [[nodiscard]] static std::string inQuotes(const std::string& key) { return "\"" + key + "\""; }
};

} // namespace bq
