/*
 * Finds the level with the most objects by reading the maps as JSON and counting, without loading
 * a scene. With no map found, the result keeps level 0 and an empty path.
 */
#include "Levels.hpp"

#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/SceneFile.hpp"

namespace bq::bench {

LevelMap largestLevel(bq::Engine& engine) {
    LevelMap best;
    const int levels = bq::SceneManager::sceneCountInBuildSettings() - 2; // level n is slot n + 1
    for (int n = 1; n <= levels; ++n) {
        const auto file = engine.asset(bq::SceneManager::scenePath(n + 1));
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        const auto map = bq::SceneFile::readJson(file);
        std::size_t count = 0;
        for (const auto& layer : map["layers"])
            count += layer.value("objects", nlohmann::json::array()).size();
        // Strictly more, so the lower level wins a tie.
        if (count > best.objects) best = {file, n, count};
    }
    return best;
}

} // namespace bq::bench
