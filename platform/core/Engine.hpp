#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/CommandLine.hpp"
#include "platform/core/EngineSystem.hpp"
#include "platform/core/Prefs.hpp"
#include "platform/core/ReportSections.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Scheduler.hpp"
#include "platform/core/Signal.hpp"
#include "platform/core/Tween.hpp"

namespace bq {

/// How an engine starts. Defaults suit a headless test.
struct EngineConfig {
    bool headless = true;
    /// Headless runs use the virtual clock (1/60 s a frame) so that they repeat exactly.
    std::optional<bool> virtualClock;
    int width = 1280, height = 720;  // the screen in pixels
    std::filesystem::path dataDir;   // preferences, log, caches; empty keeps everything in memory
    std::filesystem::path assetsDir; // empty: the source tree's assets/
    Options options;                 // the parsed command line, for systems that read their own
    /// No sound device at all: sounds keep time on the game clock, nothing is mixed (the solver).
    bool silent = false;
    /// Which registered systems to make; empty makes all of them.
    std::vector<std::string> systems;
    bool allSystems = true;
};

/// The engine: scenes, the frame loop, lifecycle bookkeeping, time, scheduler, tweens, preferences.
/// One exists at a time (`Engine::current()`); everything runs on the thread that made it.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] static Engine& current();
    [[nodiscard]] static Engine* tryCurrent();

    [[nodiscard]] const EngineConfig& config() const { return config_; }
    [[nodiscard]] bool headless() const { return config_.headless; }
    [[nodiscard]] int screenWidth() const { return width_; }
    [[nodiscard]] int screenHeight() const { return height_; }
    /// The window's size changed (render system) — cameras and canvases read it each frame.
    void setScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    [[nodiscard]] const std::filesystem::path& assetsDir() const { return assetsDir_; }
    [[nodiscard]] std::filesystem::path asset(const std::string& relative) const { return assetsDir_ / relative; }

    // The frame.
    /// Runs one whole frame (input, fixed steps, update, late update, audio, draw, destroys, load).
    void frame();
    /// Runs frames until `quit` or, when `maxFrames` is set, that many frames.
    void run(std::optional<long> maxFrames = std::nullopt);
    void quit(int status = 0) {
        quit_ = true;
        exitStatus_ = status;
    }
    [[nodiscard]] bool quitRequested() const { return quit_; }
    /// Every live component hears the quit (once) and the preferences are saved; the destructor
    /// does it too, but a caller reporting on the run calls it first so the report sees it all.
    void announceQuit();
    [[nodiscard]] int exitStatus() const { return exitStatus_; }
    /// Whether the last scene load hit an error and left an empty scene in its place.
    [[nodiscard]] bool lastLoadFailed() const { return lastLoadFailed_; }
    /// Unscaled seconds the next frame advances by (the windowed clock is measured by the render system).
    void setNextFrameTime(float seconds) { nextFrameTime_ = seconds; }
    [[nodiscard]] bool usesVirtualClock() const { return virtualClock_; }
    /// Asks the draw phase to run headless this frame (screenshots).
    void requestDraw() { drawRequested_ = true; }
    [[nodiscard]] bool drawRequested() const { return drawRequested_; }

    // Scenes.
    [[nodiscard]] Scene& activeScene() { return *active_; }
    [[nodiscard]] Scene& persistentScene() { return *persistent_; }
    /// Loads a scene by build index at the end of this frame (the current scene is torn down first).
    void loadScene(int buildIndex);
    void loadScene(const std::filesystem::path& file);
    /// Loads at once: start-up and tests. Not from inside a component's hook.
    void loadSceneNow(int buildIndex);
    void loadSceneNow(const std::filesystem::path& file, int buildIndex = -1);
    /// The build slot of a scene file, or -1 when it is not on the build list.
    [[nodiscard]] int buildIndexOf(const std::filesystem::path& file) const;
    [[nodiscard]] bool sceneLoadPending() const { return pendingLoad_.has_value(); }
    /// Moves a root object into the persistent scene, where it survives loads.
    void dontDestroyOnLoad(SceneObject& object);
    Signal<Scene&> sceneLoaded;

    // Looking things up across the active and persistent scenes (active objects only).
    [[nodiscard]] SceneObject* find(const std::string& name);
    [[nodiscard]] SceneObject* findWithTag(const std::string& tag);
    [[nodiscard]] std::vector<SceneObject*> findAllWithTag(const std::string& tag);
    template <class T> [[nodiscard]] T* findObjectOfType(bool includeInactive = false) {
        for (Scene* s : {active_.get(), persistent_.get()})
            for (const auto& o : s->objects())
                if (o->inScene_ && !o->isDestroying() && (includeInactive || o->activeInHierarchy()))
                    for (const auto& c : o->components())
                        if (auto* t = dynamic_cast<T*>(c.get());
                            t && !c->isDestroying() && (includeInactive || c->enabled()))
                            return t;
        return nullptr;
    }
    template <class T> [[nodiscard]] std::vector<T*> findObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* s : {active_.get(), persistent_.get()})
            for (const auto& o : s->objects())
                if (o->inScene_ && !o->isDestroying() && (includeInactive || o->activeInHierarchy()))
                    for (const auto& c : o->components())
                        if (auto* t = dynamic_cast<T*>(c.get());
                            t && !c->isDestroying() && (includeInactive || c->enabled()))
                            out.push_back(t);
        return out;
    }
    /// A copy of `original` (made from the description it was loaded from), placed under `parent`.
    SceneObject* instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                             std::optional<Vec3> position = std::nullopt);

    // Services of the core.
    [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
    [[nodiscard]] Tweens& tweens() { return tweens_; }
    [[nodiscard]] Prefs& prefs() { return prefs_; }
    template <class T> [[nodiscard]] T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    /// The object under a world point, as the systems that know colliders see it (first answer wins).
    [[nodiscard]] SceneObject* pick(Vec2 world) const {
        for (const auto& s : systems_)
            if (SceneObject* o = s->pick(world.x, world.y)) return o;
        return nullptr;
    }

    /// Tells every live component (window focus, the platform's pause).
    void broadcastFocus(bool hasFocus);
    void broadcastPause(bool paused);

    /// The exit report: frames, time, scene, prefs, log counts and every system's and section's part.
    [[nodiscard]] nlohmann::json report() const;

    // Lifecycle bookkeeping, used by SceneObject and Component.
    void makeLive(Component& c);
    void makeDormant(Component& c, bool deactivating);
    void awaken(Component& c);
    void requestDestroy(Object& o, float delay);

    /// Live components, for the benchmark's bookkeeping checks.
    [[nodiscard]] std::size_t liveComponentCount() const;

private:
    void runStarts();
    template <class Fn> void forEachLive(Fn&& fn);
    void processDestroys();
    void destroyObjectNow(SceneObject& o);
    void destroyComponentNow(Component& c);
    void applyPendingLoad();
    void teardown(Scene& scene);
    void loadInto(Scene& scene, const std::filesystem::path& file);

    EngineConfig config_;
    std::filesystem::path assetsDir_;
    int width_, height_;
    bool virtualClock_;
    std::optional<float> nextFrameTime_;
    bool drawRequested_ = false;
    bool quitAnnounced_ = false;
    bool quit_ = false;
    int exitStatus_ = 0;
    bool lastLoadFailed_ = false;
    long framesRun_ = 0;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    struct PendingLoad {
        std::filesystem::path file;
        int buildIndex = -1;
    };
    std::optional<PendingLoad> pendingLoad_;

    std::vector<Component*> live_; // nullptr marks a component that stopped being live this frame
    bool liveHoles_ = false;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<ObjectId> destroyQueue_;
    struct DelayedDestroy {
        ObjectId id;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;

    Prefs prefs_;
    Scheduler scheduler_;
    Tweens tweens_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
};

} // namespace bq
