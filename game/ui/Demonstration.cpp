/*
 * Runs a stored input script on a freshly loaded level and then returns to another scene. A run
 * passes through two states: begin loads the script, puts the preferences in scratch and leaves a
 * pending request; sceneLoaded turns that into a running demonstration once the right scene is up.
 * From then on afterUpdate watches for a reason to stop, and end undoes it all. Each way out of
 * either state must call endScratch, or the player's preferences would stay in scratch.
 */
#include "game/ui/Demonstration.hpp"

#include <cstdio>

#include "game/lives/HeartsManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/InputSystem.hpp"

namespace bq {

// After the input system (100), which notes the player's presses it holds back.
BQ_SYSTEM(Demonstration, 150);

// The number is padded to two digits, so level 7 gives solve_level07.json. Without an engine the
// path falls back to the source assets set at build time.
std::filesystem::path Demonstration::solutionOf(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "solve_level%02d.json", level);
    const Engine* e = Engine::tryCurrent();
    const std::filesystem::path assets = e ? e->assetsDir() : std::filesystem::path(BONQUIL_SOURCE_ASSETS);
    return assets / "levels" / "solutions" / name;
}

// The error code overload makes a file system error read as "not available" instead of throwing.
// No upper bound is checked: a level without a file is simply unavailable.
bool Demonstration::available(int level) {
    std::error_code ec;
    return level >= 1 && std::filesystem::is_regular_file(solutionOf(level), ec);
}

bool Demonstration::running() {
    const Engine* e = Engine::tryCurrent();
    const Demonstration* d = e ? e->system<Demonstration>() : nullptr;
    return d && d->running_;
}

bool Demonstration::begin(int level, int returnTo) {
    Engine* e = Engine::tryCurrent();
    Demonstration* d = e ? e->system<Demonstration>() : nullptr;
    if (!d) {
        Log::error("demonstration: no engine to play level ", level, " in");
        return false;
    }
    // One request at a time: a second begin would replace the pending script and enter scratch
    // again.
    if (d->running_ || d->pending_) return false;
    const std::filesystem::path file = solutionOf(level);
    Request r{level, returnTo, {}};
    try {
        // Loaded before scratch begins and before any scene change, so a bad script leaves the
        // game as it was.
        r.script = InputScript::load(file);
    } catch (const InputScriptError& err) {
        Log::error("demonstration: level ", level, " cannot be shown: ", err.what());
        return false;
    }
    e->prefs().beginScratch();
    d->pending_ = std::move(r);
    Log::info("demonstration: level ", level, " from ", file.filename().string());
    Time::setTimeScale(1);
    // Levels start at build index 2, so level 1 is scene 2; sceneLoaded uses the same offset to
    // recognise its scene.
    SceneManager::loadScene(level + 1);
    return true;
}

void Demonstration::sceneLoaded(Scene& scene) {
    // Other scenes are ignored and the request stays pending until its own level loads.
    if (!pending_ || scene.buildIndex() != pending_->level + 1) return;
    InputSystem* input = engine_.system<InputSystem>();
    if (!input) {
        Log::error("demonstration: no input system to move the ball; level ", pending_->level, " plays as usual");
        pending_.reset();
        engine_.prefs().endScratch();
        return;
    }
    level_ = pending_->level;
    returnTo_ = pending_->returnTo;
    // The solution's times count from its level's start, as a run opened on that level counts them.
    input->drive(std::move(pending_->script), solutionOf(level_).filename().string(), Time::clock().levelLoadUnscaled);
    pending_.reset();
    running_ = true;
    gateAt_.reset();
    atGate_ = false;
    ++shown_;
    showBanner(scene, true);
}

// Searches the scene's objects afresh and keeps a handle, which end uses later to hide the banner.
void Demonstration::showBanner(Scene& scene, bool shown) {
    banner_ = {};
    for (const auto& o : scene.objects())
        if (o && o->name() == kBannerName) banner_ = Handle<SceneObject>(o.get());
    if (SceneObject* b = banner_.get())
        b->setActive(shown);
    else if (shown)
        Log::warning("demonstration: the level has no \"", kBannerName, "\" to show");
}

// The order decides which reason is recorded when several hold in one frame: a tap comes before a
// loss, and a loss before the gate.
void Demonstration::afterUpdate() {
    if (!running_) return;
    InputSystem* input = engine_.system<InputSystem>();
    if (input && input->takeHeldBackPress()) return end("tap");
    if (HeartsManager::lost) return end("lost");
    if (!HeartsManager::won) return;
    atGate_ = true;
    const double now = Time::clock().unscaledTime;
    // Set on the first frame that sees the win only. If that is at 40.0 s of unscaled time, the
    // demonstration ends on the first update at or after 42.0 s.
    if (!gateAt_) gateAt_ = now;
    if (now - *gateAt_ >= kAfterGateSeconds) end("gate");
}

void Demonstration::end(const char* why) {
    // Cleared first, so running() already says false during the rest of the clean-up.
    running_ = false;
    ++ended_;
    endedBy_ = why;
    if (InputSystem* input = engine_.system<InputSystem>()) input->stopDriving();
    if (SceneObject* b = banner_.get()) b->setActive(false);
    // Scratch ends before the return scene is asked for, so that scene reads the player's own
    // values.
    engine_.prefs().endScratch();
    Log::info("demonstration: level ", level_, " ended (", why, ")");
    Time::setTimeScale(1);
    SceneManager::loadScene(returnTo_);
}

void Demonstration::report(nlohmann::json& out) const {
    if (!shown_ && !pending_) return;
    out["demo"] = {
        {"shown", running_}, {"ended", ended_ > 0}, {"level", level_}, {"atGate", atGate_}, {"endedBy", endedBy_}};
    // What a run cut short mid-way reports is the player's save, not the demonstration's scratch.
    if (engine_.prefs().inScratch()) out["prefs"] = engine_.prefs().savedValues();
}

void Demonstration::shutdown() {
    // A run that stops mid-way leaves the save as the demonstration found it.
    if (running_ || pending_) engine_.prefs().endScratch();
}

} // namespace bq
