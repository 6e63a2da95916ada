#pragma once
#include <cstddef>
#include <filesystem>

namespace bq {
class Engine;
}

namespace bq::bench {

/// A shipped level's map and how many objects its layers hold.
struct LevelMap {
    std::filesystem::path file;
    int level = 0;
    std::size_t objects = 0;
};

/// The level with the most objects among all the maps the build list names that exist.
LevelMap largestLevel(bq::Engine& engine);

} // namespace bq::bench
