/*
 * Flattens a map's nested layers into one list of placed objects, walking depth first. Offsets and
 * visibility travel down as arguments, so a layer affects what lies inside it and not its
 * siblings. The list holds pointers into the JSON it was given, which must outlive it unchanged.
 */
#include "platform/core/TiledLayers.hpp"

#include "platform/core/TiledJson.hpp"

namespace bq {

using nlohmann::json;

std::vector<TiledPlaced> TiledLayers::objects(const json& layers, const std::string& where,
                                              std::vector<std::string>& problems) {
    std::vector<TiledPlaced> out;
    collect(layers, where, 0, 0, true, out, problems);
    return out;
}

void TiledLayers::collect(const json& layers, const std::string& where, double ox, double oy, bool visible,
                          std::vector<TiledPlaced>& out, std::vector<std::string>& problems) {
    if (!layers.is_array()) {
        problems.push_back(where + ": expected an array of layers");
        return;
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const json& layer = layers[i];
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!layer.is_object()) {
            problems.push_back(at + ": a layer must be a JSON object");
            continue;
        }
        std::vector<std::string> faults;
        // Offsets add up through the groups: a layer at 8 inside a group at 32 places its objects
        // 40 pixels across.
        const double lx = ox + TiledJson::number(layer, "offsetx", 0, faults);
        const double ly = oy + TiledJson::number(layer, "offsety", 0, faults);
        // The member is read before the parent's visibility is applied, so a wrong type is
        // reported even under a hidden group.
        const bool vis = TiledJson::boolean(layer, "visible", true, faults) && visible;
        const std::string type = TiledJson::text(layer, "type", faults);
        // A faulty layer is dropped with all it holds, nested layers included, rather than placing
        // objects by fallback offsets.
        if (!faults.empty()) {
            for (const std::string& f : faults)
                problems.push_back(at + ": " + f);
            continue;
        }
        if (type == "group") {
            if (layer.contains("layers")) collect(layer["layers"], at + ".layers", lx, ly, vis, out, problems);
        } else if (type == "objectgroup" && layer.contains("objects")) {
            const json& objects = layer["objects"];
            if (!objects.is_array()) {
                problems.push_back(at + ".objects: expected an array");
                continue;
            }
            for (std::size_t k = 0; k < objects.size(); ++k)
                out.push_back({&objects[k], lx, ly, vis, at + ".objects[" + std::to_string(k) + "]"});
        }
        // Tile and image layers draw nothing of ours: the look comes from the prefabs.
    }
}

} // namespace bq
