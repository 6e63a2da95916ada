// The gate's message says every bird must be freed and its counter shows points over birds: no
// level may hold points enough to open the gate while a bird is still caged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace bq {
namespace {

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

/// The points a prefab's component of `type` is worth when the map does not say.
int prefabPoints(const std::string& prefab, const std::string& type) {
    const nlohmann::json p = readJson(std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "prefabs" / (prefab + ".json"));
    for (const auto& c : p["components"])
        if (c.value("type", "") == type) return c.value("points", 0);
    return 0;
}

int pointsOf(const nlohmann::json& object, int byDefault) {
    for (const auto& p : object.value("properties", nlohmann::json::array()))
        if (p.value("name", "") == "points") return p["value"].get<int>();
    return byDefault;
}

TEST(GateNeedsEveryBird, NoLevelOpensItsGateWithABirdStillCaged) {
    const int birdDefault = prefabPoints("Bird", "Bird"), pickupDefault = prefabPoints("Point", "PointPickup");
    int levels = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "levels")) {
        if (entry.path().extension() != ".tmj") continue;
        ++levels;
        std::vector<int> birds;
        int pickups = 0;
        const nlohmann::json map = readJson(entry.path());
        for (const auto& layer : map["layers"])
            for (const auto& o : layer.value("objects", nlohmann::json::array())) {
                const std::string kind = o.value("class", o.value("type", ""));
                if (kind == "Bird") birds.push_back(pointsOf(o, birdDefault));
                if (kind == "Point") pickups += pointsOf(o, pickupDefault);
            }
        if (birds.empty()) continue;
        std::sort(birds.begin(), birds.end());
        int withoutTheLeast = pickups;
        for (std::size_t i = 1; i < birds.size(); ++i)
            withoutTheLeast += birds[i];
        EXPECT_LT(withoutTheLeast, static_cast<int>(birds.size()))
            << entry.path().filename().string() << ": " << birds.size() << " birds, yet " << withoutTheLeast
            << " points can be had with one of them still caged";
    }
    EXPECT_GT(levels, 0);
}

} // namespace
} // namespace bq
