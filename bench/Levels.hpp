#pragma once
#include <cstddef>
#include <filesystem>

#include "platform/core/Engine.hpp"

namespace bq::bench {

/// A shipped level's map and how many objects its layers hold.
struct LevelMap {
    std::filesystem::path file;
    int level = 0;
    std::size_t objects = 0;
};

/// An engine with the systems a level plays and draws with, and nothing else.
inline bq::EngineConfig levelEngine() {
    bq::EngineConfig config;
    config.allSystems = false;
    config.systems = {"InputSystem", "PhysicsSystem", "AnimSystem",  "AudioSystem",
                      "UiSystem",    "LocaleSystem",  "RenderSystem"};
    return config;
}

/// The level with the most objects among all the maps the build list names that exist.
LevelMap largestLevel(bq::Engine& engine);

} // namespace bq::bench
