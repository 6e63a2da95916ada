#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/TiledLayers.hpp"
#include "platform/core/TiledMap.hpp"
#include "platform/core/TiledMapRules.hpp"
#include "platform/core/TiledObjectConversion.hpp"

namespace bq {

/// A whole map turned into scene descriptions, step by step: the map's top level, the template,
/// the map's own object, every placed object, what the rules say a map must hold, the map's
/// properties, and the start.
class TiledConversion {
public:
    TiledConversion(const std::filesystem::path& file, const std::filesystem::path& templateFile,
                    const TiledMapRules& rules);
    [[nodiscard]] TiledMap::Converted run();

private:
    bool readMap();
    void readTemplate();
    void readMapObject();
    void gatherTargets();
    void convertObjects();
    void checkEssentials();
    void checkStartBounds();
    void applyMapProperties();
    void applyMapProperty(const nlohmann::json& prop, std::size_t index);
    [[nodiscard]] bool allowedChoice(const std::string& cls, const std::string& member, const nlohmann::json& prop,
                                     const std::string& place);
    void placeStart();

    std::filesystem::path file_, templateFile_;
    const TiledMapRules& rules_;
    TiledMap::Converted out_;
    std::vector<std::string>& problems_;
    nlohmann::json map_;
    TiledMapScope scope_;
    std::vector<TiledPlaced> placed_;
    nlohmann::json mapObject_; // the rules' object of every map, while map properties apply to it
    bool hasMapObject_ = false;
    int starts_ = 0;
    std::vector<bool> found_; // per essential of the rules
};

} // namespace bq
