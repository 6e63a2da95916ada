#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace bq {

/// A custom property of a map or of one of its objects: its name and Tiled type (Tiled leaves
/// out the type of a string), or why it cannot be read.
struct TiledProperty {
    std::string name, type;
    std::string fault;

    /// The entry at `index` of a `properties` array.
    [[nodiscard]] static TiledProperty read(const nlohmann::json& prop, std::size_t index);

    /// The property's value as an authored field takes it: an object reference becomes
    /// `{"ref": id}`, a colour `#rrggbbaa`, a file a path relative to `assets`. Nullopt, with
    /// `problem` set, when it cannot be one.
    [[nodiscard]] std::optional<nlohmann::json>
    fieldValue(const nlohmann::json& prop, const std::filesystem::path& mapDir, const std::filesystem::path& assets,
               const std::set<std::int64_t>& ids, std::string& problem) const;
};

} // namespace bq
