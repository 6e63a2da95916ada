#pragma once
#include "platform/core/EngineSystem.hpp"

namespace bq {

class Engine;

/// Starts the localisation when the engine starts and completes it a frame later, so components
/// that wait for it see it arrive asynchronously. `--locale CODE` selects a locale for the run and
/// pins the device language to it, so the settings' own language choice agrees.
class LocaleSystem : public EngineSystem {
public:
    explicit LocaleSystem(Engine& engine);
    [[nodiscard]] const char* systemName() const override { return "LocaleSystem"; }
    void endFrame() override;
    void report(nlohmann::json& out) const override;
    void shutdown() override;
};

} // namespace bq
