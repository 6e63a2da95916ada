// The window tests' engine: a real window on SDL's offscreen video driver, which stands in for a display.
#pragma once

#include <filesystem>

#include "platform/core/Engine.hpp"

namespace bq::test {

inline EngineConfig offscreenWindow(const std::filesystem::path& dataDir) {
    EngineConfig c;
    c.width = 320;
    c.height = 180;
    c.headless = false;
    c.virtualClock = true;
    c.allSystems = false;
    c.systems = {"InputSystem", "RenderSystem"};
    c.dataDir = dataDir;
    return c;
}

} // namespace bq::test
