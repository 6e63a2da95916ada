#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bq {

/// An object of a map's object layer, with what its layers add to it.
struct TiledPlaced {
    const nlohmann::json* object;
    double offsetX, offsetY; // pixels, the sum of its layers' offsets
    bool visible;            // false when a layer above it is hidden
    std::string where;       // layers[..].objects[..], for objects too broken to have an id
};

/// The layers of a Tiled map: groups nest, object layers hold the objects a level places.
class TiledLayers {
public:
    /// Every object of every object layer under `layers`, in the map's order; a broken layer adds a problem.
    [[nodiscard]] static std::vector<TiledPlaced> objects(const nlohmann::json& layers, const std::string& where,
                                                          std::vector<std::string>& problems);

private:
    static void collect(const nlohmann::json& layers, const std::string& where, double ox, double oy, bool visible,
                        std::vector<TiledPlaced>& out, std::vector<std::string>& problems);
};

} // namespace bq
