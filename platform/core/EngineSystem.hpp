#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bq {

class Engine;
class Scene;

/// A piece of the engine that runs at fixed points of the frame (physics, input, audio, drawing).
/// Systems register with `BQ_SYSTEM` and are made, in order, when an engine starts.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    [[nodiscard]] virtual const char* systemName() const = 0;

    virtual void pollInput() {}             // before anything else in the frame
    virtual void fixedStep(float /*dt*/) {} // after every fixedUpdate of one step
    virtual void afterUpdate() {}           // after update, delayed calls, sequences and tweens
    virtual void afterLateUpdate() {}       // after lateUpdate (the audio step)
    virtual void draw() {}                  // skipped headless unless a screenshot is due
    virtual void endFrame() {}              // after deferred destroys and a scene load
    virtual void sceneUnloading(Scene&) {}
    virtual void sceneLoaded(Scene&) {}
    /// The scene object whose collider lies under a world point, or nullptr (pointer events).
    [[nodiscard]] virtual class SceneObject* pick(float /*x*/, float /*y*/) const { return nullptr; }
    /// Adds this system's part to the exit report.
    virtual void report(nlohmann::json&) const {}
    /// Runs before the scenes are torn down at shutdown.
    virtual void shutdown() {}
};

struct SystemRegistration {
    std::string name;
    int order = 0; // lower runs first in every phase
    std::function<std::unique_ptr<EngineSystem>(Engine&)> create;
};

class SystemRegistry {
public:
    static std::vector<SystemRegistration>& all();
    static bool add(SystemRegistration r) {
        all().push_back(std::move(r));
        return true;
    }
};

} // namespace bq

/// Registers a system type, constructed as `Type(Engine&)`.
#define BQ_SYSTEM(Type, Order)                                                                                         \
    [[maybe_unused]] static const bool bqSystem_##Type = ::bq::SystemRegistry::add(                                    \
        {#Type, Order, [](::bq::Engine& e) { return std::unique_ptr<::bq::EngineSystem>(new Type(e)); }})
