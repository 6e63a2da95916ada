#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/TiledLayers.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

struct TiledMapRules;
struct TiledProject;

/// What a reference check needs of an object, gathered from the whole map before any object converts.
struct TiledTarget {
    std::string cls, name;
    std::size_t points = 0;
};

/// What converting one object needs of its map.
struct TiledMapScope {
    std::string file; // the map, as messages name it
    std::filesystem::path mapDir, assets;
    double heightPx = 0; // Tiled's y points down from the map's top edge; the world's up from its bottom
    const TiledProject* project = nullptr;
    const TiledMapRules* rules = nullptr;
    std::set<std::int64_t> ids;
    std::map<std::int64_t, TiledTarget> targets;
};

/// One object of a map turned into a scene object description: its class's prefab, placed and
/// shaped by the object, with its custom properties set on the prefab's fields.
class TiledObjectConversion {
public:
    TiledObjectConversion(const TiledMapScope& map, const TiledPlaced& placed, std::vector<std::string>& problems);

    /// The description, or nullopt when a problem leaves nothing to build. `seen` holds the ids
    /// converted so far: a second use of one is a problem.
    [[nodiscard]] std::optional<nlohmann::json> run(std::set<std::int64_t>& seen);

    [[nodiscard]] const std::string& cls() const { return cls_; }
    [[nodiscard]] Vec3 world() const { return world_; }
    /// Adds a problem of this object: `FILE: object ID "name" (Class): what`.
    void problem(const std::string& what) const;

private:
    bool readMembers();
    bool readPrefab();
    bool placeInWorld();
    void applyShape();
    void applyProperties();
    void applyProperty(const nlohmann::json& prop, std::size_t index);
    [[nodiscard]] std::string checkReference(const std::string& property, std::int64_t ref);
    void checkRequired();

    const TiledMapScope& map_;
    const TiledPlaced& placed_;
    const nlohmann::json& o_;
    std::vector<std::string>& problems_;

    std::int64_t id_ = 0;
    std::string cls_, name_, place_;
    double rotation_ = 0, width_ = 0, height_ = 0; // degrees clockwise, pixels
    bool point_ = false, shown_ = true;
    Vec3 world_;
    nlohmann::json tree_;
    std::set<std::string> given_;  // references set to an object: a wrong one is not also missing
    std::set<std::string> stated_; // every property named, by the field's current name
};

} // namespace bq
