/*
 * Runs the game a frame at a time and decides when components start, update, go dormant and are
 * destroyed. A component made live joins live_ and pendingStart_, gets its start from runStarts,
 * and from then on is reached by forEachLive. Changes that would pull objects from under a running
 * pass are put off: destroys wait for processDestroys and scene loads for applyPendingLoad, both
 * late in the frame. For the same reason a component going dormant leaves a null in live_, which
 * is closed up after the passes.
 */
#include "platform/core/Engine.hpp"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "platform/core/BuildList.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/Time.hpp"

namespace bq {
namespace {
Engine* g_current = nullptr;
} // namespace

std::vector<SystemRegistration>& SystemRegistry::all() {
    // A function-local static is built on first use, so even a call made during static
    // initialisation finds a valid list.
    static std::vector<SystemRegistration> list;
    return list;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), width_(config_.width), height_(config_.height),
      virtualClock_(config_.virtualClock.value_or(config_.headless)) {
    assert(!g_current && "only one engine at a time");
    // Set before scenes and systems are made, so current() already works in the code they run.
    g_current = this;
    // The clock is global, so without this a second engine in the same process would carry on from
    // the first one's time.
    Time::clock() = {};
    assetsDir_ = config_.assetsDir.empty() ? std::filesystem::path(BONQUIL_SOURCE_ASSETS) : config_.assetsDir;

    if (!config_.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(config_.dataDir, ec);
        if (ec) Log::error("data directory ", config_.dataDir.string(), ": ", ec.message());
        Log::openFile(config_.dataDir / "bonquil.log");
        prefs_.open(config_.dataDir / "prefs.json");
    }

    // A nameless empty scene stands in until the first load, so activeScene() has something to
    // return.
    active_ = std::make_unique<Scene>("", -1, "");
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, "");

    // A copy is sorted, which leaves the registry as it was; the stable sort keeps systems of
    // equal order as registered.
    auto regs = SystemRegistry::all();
    std::stable_sort(regs.begin(), regs.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    for (const auto& r : regs) {
        const bool wanted = config_.allSystems ||
                            std::find(config_.systems.begin(), config_.systems.end(), r.name) != config_.systems.end();
        if (wanted) systems_.push_back(r.create(*this));
    }
}

void Engine::announceQuit() {
    if (quitAnnounced_) return;
    // Set before the hooks run, so one that leads back here returns at once.
    quitAnnounced_ = true;
    forEachLive([](Component& c) { c.onApplicationQuit(); });
    prefs_.save(); // what the quit stored is on disk before anyone reports
}

Engine::~Engine() {
    // Every live component hears the quit, then scenes go down while the systems still exist.
    announceQuit();
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it)
        (*it)->shutdown();
    teardown(*active_);
    teardown(*persistent_);
    scheduler_.clear();
    tweens_.clear();
    prefs_.save(); // the last chance: no waiting out a retry
    active_.reset();
    persistent_.reset();
    while (!systems_.empty())
        systems_.pop_back(); // reverse order of creation
    Log::closeFile();
    // Cleared only after scenes and systems are gone, as their hooks and destructors may still
    // call current().
    g_current = nullptr;
}

Engine& Engine::current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

Engine* Engine::tryCurrent() { return g_current; }

// Walks by index because a hook may append to live_ and reallocate it. Components that have not
// started are skipped, so no update, quit or focus call arrives before start.
template <class Fn> void Engine::forEachLive(Fn&& fn) {
    // Components made live during the pass wait for the next one.
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->started_) fn(*c);
    }
}

void Engine::frame() {
    Time::Clock& clock = Time::clock();
    float dt = virtualClock_ ? Time::kVirtualFrame : nextFrameTime_.value_or(Time::kVirtualFrame);
    // A measured time serves one frame only; a frame for which none was set falls back to the
    // virtual step.
    nextFrameTime_.reset();
    // Cuts a long stall short, which together with the time scale bounds how many fixed steps can
    // follow.
    dt = std::clamp(dt, 0.0f, Time::kMaximumDeltaTime);
    clock.unscaledDeltaTime = dt;
    clock.unscaledTime += dt;
    // At time scale 0 this is 0: scaled time and fixed steps stand still, while update and
    // unscaled time go on.
    clock.deltaTime = dt * clock.timeScale;
    clock.time += clock.deltaTime;
    ++clock.frameCount;

    // Input.
    for (auto& s : systems_)
        s->pollInput();
    runStarts();

    // Fixed steps.
    clock.accumulator += clock.deltaTime;
    // Leftover time carries over: with a step of 0.02 and 0.05 gathered, two steps run and 0.01
    // stays. The tolerance lets a step run when rounding leaves the sum a hair short.
    while (clock.accumulator >= Time::kFixedDeltaTime - 1e-6) {
        clock.accumulator -= Time::kFixedDeltaTime;
        clock.fixedTime += Time::kFixedDeltaTime;
        clock.inFixedStep = true;
        forEachLive([](Component& c) { c.fixedUpdate(); });
        for (auto& s : systems_)
            s->fixedStep(Time::kFixedDeltaTime);
        clock.inFixedStep = false;
        // What a fixed step made live starts before the next step, not after the whole batch.
        runStarts();
    }
    // The tolerance above can leave a tiny negative rest, such as -0.0000005, which is dropped
    // here.
    if (clock.accumulator < 0) clock.accumulator = 0;

    // Update, then what was scheduled.
    runStarts();
    forEachLive([](Component& c) { c.update(); });
    // Sequences and tweens run between update and lateUpdate, so lateUpdate sees what they
    // changed.
    scheduler_.run();
    tweens_.run(clock.deltaTime, clock.unscaledDeltaTime);
    for (auto& s : systems_)
        s->afterUpdate();

    // Late update, then audio.
    forEachLive([](Component& c) { c.lateUpdate(); });
    for (auto& s : systems_)
        s->afterLateUpdate();

    // Draw.
    if (!config_.headless || drawRequested_)
        for (auto& s : systems_)
            s->draw();
    drawRequested_ = false;

    // Deferred destroys, then a requested load.
    processDestroys();
    // No component pass is running by now, so the active scene can be replaced.
    applyPendingLoad();
    if (liveHoles_) {
        // Closing holes moves components, so each slot is rewritten: [A, null, B] becomes [A, B]
        // and B's slot goes from 2 to 1. makeDormant relies on these slots.
        std::erase(live_, nullptr);
        for (std::size_t i = 0; i < live_.size(); ++i)
            live_[i]->liveSlot_ = static_cast<int>(i);
        liveHoles_ = false;
    }
    for (auto& s : systems_)
        s->endFrame();
    prefs_.saveIfDirty();
    ++framesRun_;
}

void Engine::run(std::optional<long> maxFrames) {
    // The limit counts from the engine's creation: after 40 frames, run(100) adds 60.
    while (!quit_ && (!maxFrames || framesRun_ < *maxFrames))
        frame();
}

void Engine::runStarts() {
    // The size is read again each turn, so components that a start makes live are started in this
    // same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        // One destroyed before its first frame never starts (a duplicate removing itself).
        if (c && c->live_ && !c->started_ && !c->isDestroying() && !c->gameObject().isDestroying()) {
            // A component switched off and on again before its start is listed twice; this flag
            // makes the second entry do nothing.
            c->started_ = true;
            c->start();
        }
    }
    // Keep those that are waiting to become live again; drop the started and the gone.
    std::erase_if(pendingStart_, [](const Handle<Component>& h) {
        const Component* c = h.get();
        return !c || c->started_;
    });
}

void Engine::awaken(Component& c) {
    if (c.awoken_) return;
    // Set before the hook, so awake cannot run twice. The destroy methods read it too: a component
    // that never woke gets no onDestroy.
    c.awoken_ = true;
    c.awake();
}

void Engine::makeLive(Component& c) {
    if (c.live_) return;
    c.live_ = true;
    c.liveSlot_ = static_cast<int>(live_.size());
    live_.push_back(&c);
    if (!c.started_) pendingStart_.push_back(Handle<Component>(c));
    // Comes last, so that if the hook switches the component off again, makeDormant finds its flag
    // and slot already in place.
    c.onEnable();
}

void Engine::makeDormant(Component& c, bool deactivating) {
    if (!c.live_) return;
    c.live_ = false;
    if (c.liveSlot_ >= 0 && static_cast<std::size_t>(c.liveSlot_) < live_.size() && live_[c.liveSlot_] == &c)
        live_[c.liveSlot_] = nullptr;
    c.liveSlot_ = -1;
    liveHoles_ = true;
    // Only a real deactivation stops the component's sequences; with false they are left running.
    if (deactivating) scheduler_.stopAll(c);
    c.onDisable();
}

std::size_t Engine::liveComponentCount() const {
    return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](Component* c) { return c; }));
}

void Engine::requestDestroy(Object& o, float delay) {
    if (delay > 0) {
        // Keeps the id, so an object that goes earlier is simply not found later. The due time is
        // in scaled time: asked for at 10 with a delay of 2, it goes in the first frame whose time
        // reaches 12.
        delayedDestroys_.push_back({o.id(), Time::clock().time + delay});
        return;
    }
    if (auto* so = dynamic_cast<SceneObject*>(&o)) {
        // A repeated request ends at this flag, so the same object is not queued twice.
        if (so->destroying_) return;
        so->destroying_ = true;
    } else if (auto* c = dynamic_cast<Component*>(&o)) {
        if (c->destroying_) return;
        c->destroying_ = true;
    }
    destroyQueue_.push_back(o.id());
}

void Engine::processDestroys() {
    const double now = Time::clock().time;
    for (auto& d : delayedDestroys_)
        if (d.due <= now)
            if (Object* o = Object::find(d.id)) {
                // A zero delay adds to destroyQueue_ and not to the list being walked, and the
                // loop below destroys the object in this same call.
                requestDestroy(*o, 0);
                d.id = {};
            }
    std::erase_if(delayedDestroys_, [now](const DelayedDestroy& d) { return d.id.isNull() || d.due <= now; });

    // onDestroy may destroy more: keep going until the queue is empty.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        // Looked up afresh, since an earlier entry may have taken this one along, as a parent does
        // its children.
        Object* o = Object::find(destroyQueue_[i]);
        if (!o) continue;
        if (auto* so = dynamic_cast<SceneObject*>(o))
            destroyObjectNow(*so);
        else if (auto* c = dynamic_cast<Component*>(o))
            destroyComponentNow(*c);
    }
    destroyQueue_.clear();
}

// Works in passes over the whole tree: every live component goes dormant before the first
// onDestroy, and the root is erased last, so an onDestroy hook sees its neighbours disabled but
// still there.
void Engine::destroyObjectNow(SceneObject& root) {
    std::vector<SceneObject*> tree;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        o.destroying_ = true;
        tree.push_back(&o);
        for (SceneObject* ch : o.children_)
            self(self, *ch);
    };
    collect(collect, root);
    Handle<SceneObject> keep(root);
    for (SceneObject* o : tree)
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            if (o->components_[i]->live_) makeDormant(*o->components_[i], true);
    for (SceneObject* o : tree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroying_ = true;
            // Components that were not live skipped makeDormant above, so their sequences are
            // stopped here.
            scheduler_.stopAll(c);
            if (c.awoken_) c.onDestroy();
        }
    // The handle reads false if a hook already got rid of the root.
    if (keep) root.scene().erase(root);
}

void Engine::destroyComponentNow(Component& c) {
    SceneObject& o = c.gameObject();
    if (c.live_) makeDormant(c, true);
    scheduler_.cancelAll(c);
    if (c.awoken_) c.onDestroy();
    // Dropped from its object last; c must not be used after this.
    std::erase_if(o.components_, [&c](const auto& p) { return p.get() == &c; });
}

void Engine::teardown(Scene& scene) {
    // Held as a separate list, because each destroy changes the scene's own.
    const std::vector<SceneObject*> roots = scene.roots();
    for (SceneObject* r : roots) {
        if (Object::find(r->id()) != r) continue;
        destroyObjectNow(*r);
    }
}

void Engine::dontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent())
        root = root->parent();
    // Asking again for an object already kept does nothing and logs no warning.
    if (&root->scene() == persistent_.get()) return;
    if (root != &object)
        Log::warning("DontDestroyOnLoad only works for root objects; keeping \"", root->name(), "\" whole");
    // The whole tree moves: asked for a child, it takes the topmost parent and everything below
    // it.
    root->scene().moveTree(*root, *persistent_);
}

SceneObject* Engine::find(const std::string& name) {
    // The active scene answers first, so its object wins when both scenes have the name.
    if (SceneObject* o = active_->find(name)) return o;
    return persistent_->find(name);
}

SceneObject* Engine::findWithTag(const std::string& tag) {
    if (SceneObject* o = active_->findWithTag(tag)) return o;
    return persistent_->findWithTag(tag);
}

std::vector<SceneObject*> Engine::findAllWithTag(const std::string& tag) {
    std::vector<SceneObject*> out;
    active_->findAllWithTag(tag, out);
    persistent_->findAllWithTag(tag, out);
    return out;
}

SceneObject* Engine::instantiate(const SceneObject& original, SceneObject* parent, std::optional<Vec3> position) {
    // A copy with a parent has to live in the parent's scene, which may be the persistent one.
    Scene& scene = parent ? parent->scene() : *active_;
    return SceneFile::instantiate(original, scene, parent, position);
}

void Engine::loadScene(int buildIndex) {
    const std::string rel = SceneManager::scenePath(buildIndex);
    if (rel.empty()) {
        Log::error("Scene with build index ", buildIndex, " couldn't be loaded: the build list has ",
                   SceneManager::sceneCountInBuildSettings(), " scenes");
        return;
    }
    // One request is held at a time, so a later one in the same frame replaces it. A bad index
    // returns above and leaves an earlier request standing.
    pendingLoad_ = PendingLoad{assetsDir_ / rel, buildIndex};
}

// A file of the build list opened by its path plays as its slot, so what is saved per level
// lands where the level itself would put it.
int Engine::buildIndexOf(const std::filesystem::path& file) const {
    std::error_code ec;
    // Canonical paths make a/../b and b compare equal, and the weak form also takes files that do
    // not exist.
    const auto wanted = std::filesystem::weakly_canonical(file, ec);
    if (ec) return -1;
    const BuildList& list = SceneManager::buildList();
    for (int i = 0; i < list.size(); ++i) {
        const auto listed = std::filesystem::weakly_canonical(assetsDir_ / list.path(i), ec);
        if (!ec && listed == wanted) return i;
    }
    return -1;
}

void Engine::loadScene(const std::filesystem::path& file) { pendingLoad_ = PendingLoad{file, buildIndexOf(file)}; }

void Engine::loadSceneNow(int buildIndex) {
    loadScene(buildIndex);
    applyPendingLoad();
}

void Engine::loadSceneNow(const std::filesystem::path& file, int buildIndex) {
    // An index of 0 or more is taken as given; a negative one, the default, is looked up from the
    // file.
    pendingLoad_ = PendingLoad{file, buildIndex >= 0 ? buildIndex : buildIndexOf(file)};
    applyPendingLoad();
}

void Engine::applyPendingLoad() {
    if (!pendingLoad_) return;
    const PendingLoad load = *pendingLoad_;
    // Emptied before any hook runs, so a load requested during this one is kept for the next call.
    pendingLoad_.reset();

    for (auto& s : systems_)
        s->sceneUnloading(*active_);
    teardown(*active_);
    // Sequences and calls of persistent objects survive; the scene's own die with their owners.
    processDestroys();
    // The old scene is replaced only after the destroys its hooks queued have been carried out.
    active_ = std::make_unique<Scene>(load.file.stem().string(), load.buildIndex, load.file.string());
    loadInto(*active_, load.file);
    // Noted before systems and listeners hear of the load, so they can already measure from it.
    Time::clock().levelLoadTime = Time::clock().time;
    Time::clock().levelLoadUnscaled = Time::clock().unscaledTime;
    for (auto& s : systems_)
        s->sceneLoaded(*active_);
    sceneLoaded.raise(*active_);
}

void Engine::loadInto(Scene& scene, const std::filesystem::path& file) {
    lastLoadFailed_ = false;
    std::error_code ec;
    // A missing file is only a warning and lastLoadFailed_ stays false, unlike a missing loader or
    // one that throws.
    if (!std::filesystem::exists(file, ec)) {
        Log::warning("scene ", file.string(), " does not exist yet; loading an empty scene");
        return;
    }
    const SceneManager::Loader* loader = SceneManager::loaderFor(file);
    if (!loader) {
        Log::error("scene ", file.string(), ": no loader for files of type ", file.extension().string());
        lastLoadFailed_ = true;
        return;
    }
    try {
        (*loader)(scene, file);
    } catch (const std::exception& e) {
        // The loader left nothing half-built live; an empty scene keeps the game running.
        Log::error(e.what());
        lastLoadFailed_ = true;
        teardown(scene);
        processDestroys();
    }
}

void Engine::broadcastFocus(bool hasFocus) {
    forEachLive([hasFocus](Component& c) { c.onApplicationFocus(hasFocus); });
}

void Engine::broadcastPause(bool paused) {
    forEachLive([paused](Component& c) { c.onApplicationPause(paused); });
}

nlohmann::json Engine::report() const {
    nlohmann::json r;
    r["frames"] = framesRun_;
    r["time"] = Time::clock().time;
    r["scene"] = {{"buildIndex", active_->buildIndex()}, {"name", active_->name()}};
    r["prefs"] = prefs_.values();
    r["log"] = {{"errors", Log::count(LogLevel::Error)}, {"warnings", Log::count(LogLevel::Warning)}};
    // Systems, then sections, write into the same object after the core's own keys, so a reused
    // key replaces the earlier value.
    for (const auto& s : systems_)
        s->report(r);
    for (const auto& section : ReportSections::all())
        section(r);
    return r;
}

} // namespace bq
