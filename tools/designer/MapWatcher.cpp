/*
 * Checks a map file again once a change to it has settled on disk, and reloads it when it passes.
 * `update` polls the file's time and size; a new version that two looks in a row agree on goes to
 * `examine`, which either shows the problems or stores the camera and ball places in `kept_` and
 * asks for the load. The scene-loaded event then brings control to `keepPlaceAcrossLoad`, which
 * uses up `kept_` and puts things back.
 */
#include "tools/designer/MapWatcher.hpp"

#include <iostream>
#include <span>

#include "game/camera/FollowCamera.hpp"
#include "game/common/SceneObjectExtensions.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/TiledMap.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

BQ_COMPONENT(MapWatcher) { type.field("pollInterval", &MapWatcher::pollInterval); }

BQ_REPORT_SECTION(report) {
    Engine* engine = Engine::tryCurrent();
    const MapWatcher* w = engine ? engine->findObjectOfType<MapWatcher>() : nullptr;
    // A run with no watcher has no "watch" section.
    if (!w) return;
    report["watch"] = {{"file", w->file.string()},
                       {"reloads", w->reloads()},
                       {"problems", w->problems()},
                       {"overlay", w->overlayShown()}};
}

namespace {
namespace fs = std::filesystem;

constexpr const char* kNothingPlays = "The map on disk has problems; fix them and save to play it.";
constexpr float kRestingSink = 0.05f;     // world units
constexpr std::size_t kOverlayLines = 18; // more would not be read on a screen; the terminal has them all

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ea, eb;
    return fs::weakly_canonical(a, ea) == fs::weakly_canonical(b, eb) && !ea && !eb;
}

/// The ball may stay where it was when it is inside the walls, above the map's bottom edge, and
/// in nothing solid of the new version.
bool fitsThere(Engine& engine, SceneObject& ball) {
    const Vec3 at = ball.transform().position();
    if (at.y < 0) return false;
    const SceneObject* left = engine.find("wallmiddle (3)");
    const SceneObject* right = engine.find("wallmiddle (12)");
    // A wall the map lacks sets no limit; a ball centre exactly on a wall's line counts as
    // outside.
    if ((left && at.x <= left->transform().position().x) || (right && at.x >= right->transform().position().x))
        return false;
    const auto* circle = ball.getComponent<CircleCollider2D>();
    if (!circle) return true;
    // A resting ball sinks a hair into what holds it: test a little above, then put it back.
    ball.transform().setPosition(at + Vec3{0, kRestingSink, 0});
    Physics2D::syncTransforms();
    // One slot is enough: the test only asks whether there is a hit at all.
    Collider2D* hits[1] = {};
    const bool free = circle->overlapCollider(std::span<Collider2D*>(hits)) == 0;
    ball.transform().setPosition(at);
    return free;
}

void printVerdict(const fs::path& file, const std::vector<std::string>& problems) {
    for (const std::string& p : problems)
        std::cout << p << "\n";
    if (problems.empty()) std::cout << file.string() << ": ok\n";
    // Flushed so that a program reading the output through a pipe gets each verdict at once.
    std::cout.flush();
}
} // namespace

MapWatcher& MapWatcher::watch(Engine& engine, const fs::path& file) {
    SceneObject& holder = engine.persistentScene().createObject("MapWatcher");
    MapWatcher& w = holder.addComponent<MapWatcher>();
    // `start` reads the file, so it must be set before the component starts.
    w.file = file;
    return w;
}

void MapWatcher::awake() {
    subscription_ = Engine::current().sceneLoaded.subscribe([this](Scene& s) { keepPlaceAcrossLoad(s); });
}

void MapWatcher::onDestroy() {
    // The handler holds `this`, so it must not outlive the component. `tryCurrent` covers a
    // shutdown in which the engine is already gone.
    if (Engine* e = Engine::tryCurrent()) e->sceneLoaded.unsubscribe(subscription_);
}

void MapWatcher::start() {
    // The version that was loaded at start-up is the first one examined.
    examined_ = seen_ = stampNow();
    // Checked after the stamp is taken: a save in between has another stamp, so a later look picks
    // it up.
    problems_ = TiledMap::check(file);
    printVerdict(file, problems_);
    passedOnce_ = problems_.empty();
    if (!problems_.empty()) showProblems();
}

std::optional<MapWatcher::Stamp> MapWatcher::stampNow() const {
    std::error_code ec;
    const auto time = fs::last_write_time(file, ec);
    // A missing or unreadable file gives no stamp, here or at the size below.
    if (ec) return std::nullopt;
    const auto size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    return Stamp{time, size};
}

void MapWatcher::update() {
    // Unscaled, so the file is still watched while the game's time is stopped.
    sinceLook_ += Time::unscaledDeltaTime();
    if (sinceLook_ < pollInterval) return;
    sinceLook_ = 0;
    // Missing for a moment while an editor replaces it; the next look finds the new one.
    const std::optional<Stamp> now = stampNow();
    if (!now) return;
    // Back at the version last checked, so a change seen only once is forgotten.
    if (now == examined_) {
        seen_ = now;
        return;
    }
    // A file still being written changes between looks: wait until one look finds it as the last did.
    if (now != seen_) {
        // With looks every 0.1 s, a save first noticed at 0.3 is checked at 0.4 if its time and
        // size are unchanged; if they moved on, the wait starts over.
        seen_ = now;
        return;
    }
    // Marked before the check, so a version that fails is reported once and not again at every
    // look.
    examined_ = now;
    examine();
}

void MapWatcher::examine() {
    problems_ = TiledMap::check(file);
    printVerdict(file, problems_);
    if (!problems_.empty()) {
        Log::warning("watch: ", file.string(), " has ", problems_.size(),
                     " problem(s); the last good version keeps playing");
        showProblems();
        return;
    }
    // Hidden rather than destroyed: `showProblems` uses the same overlay again.
    if (SceneObject* o = overlay_.get()) o->setActive(false);
    Engine& engine = Engine::current();
    Kept kept;
    if (SceneObject* cam = engine.find("Main Camera")) kept.camera = cam->transform().position();
    if (SceneObject* ball = engine.findWithTag("ball")) kept.ball = ball->transform().position();
    // Must be set before `loadScene`, because the load's handler takes its presence as the sign of
    // a reload.
    kept_ = kept;
    passedOnce_ = true;
    Log::info("watch: reloading ", file.string());
    engine.loadScene(file);
}

void MapWatcher::keepPlaceAcrossLoad(Scene& scene) {
    // Empty for loads the watcher did not ask for, which are left alone.
    if (!kept_) return;
    const Kept kept = *kept_;
    // Dropped before the file test, so places kept for one load cannot reach a later one.
    kept_.reset();
    if (!sameFile(scene.path(), file)) return;
    ++reloads_;
    Engine& engine = Engine::current();
    if (SceneObject* cam = engine.find("Main Camera")) {
        if (kept.camera) cam->transform().setPosition(*kept.camera);
        // The designer is mid-level: no countdown and no glide to the gate at each save.
        if (auto* follow = cam->getComponent<FollowCamera>()) follow->skipOpening();
    }
    SceneObject* ball = engine.findWithTag("ball");
    if (!ball || !kept.ball) return;
    // Where this load put the ball: the fallback when the old place is taken.
    const Vec3 fresh = ball->transform().position();
    ball->transform().setPosition(*kept.ball);
    if (!fitsThere(engine, *ball)) {
        ball->transform().setPosition(fresh);
        Log::info("watch: the ball's place is not free in the new version; it goes back to its start");
    }
    if (auto* body = ball->getComponent<Rigidbody2D>()) body->setVelocity({0, 0});
    // Needed on both paths: `fitsThere` puts the transform back but leaves physics with the raised
    // ball, and the fallback moves it once more.
    Physics2D::syncTransforms();
}

void MapWatcher::showProblems() {
    // Built at the first failure, under the watcher's own persistent object, so reloads do not
    // take it away. If building fails, `overlay_` stays empty and the next failing version tries
    // again; the terminal has the verdict either way.
    if (!overlay_) {
        const fs::path look = Engine::current().asset("scenes/check_overlay.json");
        try {
            const nlohmann::json doc = SceneFile::readJson(look);
            if (!doc.is_object() || !doc.contains("objects"))
                throw SceneFileError(look.string() + ": a scene file needs an \"objects\" array");
            auto ctx = std::make_shared<LoadContext>();
            ctx->file = look.string();
            const auto made =
                SceneFile::build(gameObject().scene(), doc["objects"], &gameObject(), ctx, look.string() + ": objects");
            if (!made.empty()) overlay_ = Handle<SceneObject>(made.front());
        } catch (const std::exception& e) {
            Log::error("MapWatcher on \"", gameObject().name(), "\": overlay: ", e.what());
        }
        if (SceneObject* o = overlay_.get()) {
            if (SceneObject* m = SceneObjectExtensions::GetChild(*o, "Messages", true))
                messages_ = Handle<Text>(m->getComponent<Text>());
            if (SceneObject* t = SceneObjectExtensions::GetChild(*o, "Title", true)) {
                title_ = Handle<Text>(t->getComponent<Text>());
                // Remembered because `kNothingPlays` replaces the text until a version has passed.
                if (title_) titleAuthored_ = title_->getText();
            }
        }
        if (overlay_ && !messages_)
            Log::error("MapWatcher on \"", gameObject().name(), "\": overlay: no \"Messages\" text in ", look.string());
    }
    SceneObject* o = overlay_.get();
    Text* m = messages_.get();
    // The messages text is required, the title is not.
    if (!o || !m) return;
    std::string lines;
    for (std::size_t i = 0; i < problems_.size() && i < kOverlayLines; ++i)
        lines += (i ? "\n" : "") + problems_[i];
    // 20 problems give 18 lines and "(2 more in the terminal)".
    if (problems_.size() > kOverlayLines)
        lines += "\n(" + std::to_string(problems_.size() - kOverlayLines) + " more in the terminal)";
    m->setText(lines);
    // With no version that passed, nothing plays behind the band.
    if (Text* t = title_.get()) t->setText(passedOnce_ ? titleAuthored_ : kNothingPlays);
    o->setActive(true);
}

bool MapWatcher::overlayShown() const {
    const SceneObject* o = overlay_.get();
    return o && o->activeSelf();
}

std::string MapWatcher::overlayText() const {
    const Text* m = messages_.get();
    // The text keeps its old lines while the overlay is hidden, so visibility decides first.
    return overlayShown() && m ? m->getText() : std::string();
}

} // namespace bq
