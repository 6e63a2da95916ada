/*
 * Applies the command line's start options to each level that loads. `install` reads them once and
 * subscribes to scene loads; for a scene with a ball, the handler moves it through `place`, skips
 * the opening and records what happened in `started_` and `error_`. The option check and `install`
 * share `parse`, so the command line accepts just what a load can use. An object id is looked up
 * only at load, by converting the map file again.
 */
#include "tools/designer/LevelStart.hpp"

#include <cmath>

#include "game/camera/FollowCamera.hpp"
#include "platform/core/CommandLine.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/TiledMap.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

BQ_OPTION("--start-at", "X,Y|ID",
          "the ball starts at rest at world point X,Y or on the map object with id ID, with no opening glide",
          [](const std::string& v) -> std::optional<std::string> {
              if (!LevelStart::parse(v)) return "expected X,Y in world units (such as 12.5,3) or a map object's id";
              return std::nullopt;
          });
BQ_OPTION("--no-intro", "", "open levels with no countdown and no glide to the gate: the ball is free at once");

BQ_REPORT_SECTION(report) {
    // Null until a scene with a ball has loaded since `install`, so a run without one has no
    // "start" in its report.
    if (!LevelStart::started().is_null()) report["start"] = LevelStart::started();
}

namespace {
namespace fs = std::filesystem;

constexpr double kFarthest = 1e6; // world units: past this a typo, not a place

// The whole text must be one finite number: `std::stod` stops at the first character it cannot
// use, so "12.5x" uses 4 of 5 characters and is refused. Text with no number, or one too large for
// a double, makes it throw and also ends as nothing.
std::optional<double> coordinate(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    try {
        const double v = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(v) || std::abs(v) > kFarthest) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ea, eb;
    // A failed lookup gives an empty path, and two empty paths compare equal, so both error codes
    // must be clear as well.
    return fs::weakly_canonical(a, ea) == fs::weakly_canonical(b, eb) && !ea && !eb;
}

/// A map object's point, or for a rectangle the middle of its top with the ball resting on it.
std::optional<Vec2> spotOfObject(const fs::path& map, std::int64_t id, float ballRadius) {
    const TiledMap::Converted c = TiledMap::convert(map, TiledMap::defaultTemplate());
    for (const nlohmann::json& o : c.objects) {
        if (!o.contains("id") || !o["id"].is_number_integer() || o["id"].get<std::int64_t>() != id) continue;
        const auto& p = o["position"];
        Vec2 at{p[0].get<float>(), p[1].get<float>()};
        if (o.contains("components"))
            for (const nlohmann::json& comp : o["components"])
                if (comp.contains("size") && comp["size"].is_array() && comp["size"].size() == 2) {
                    // The position is the rectangle's middle, so half the height reaches the top
                    // and the radius lifts the ball's centre above it: middle at y 4, height 2 and
                    // radius 0.5 give 5.5.
                    at.y += comp["size"][1].get<float>() / 2 + ballRadius;
                    break;
                }
        return at;
    }
    return std::nullopt;
}
} // namespace

std::optional<LevelStart::Spot> LevelStart::parse(const std::string& value) {
    if (const auto comma = value.find(','); comma != std::string::npos) {
        // Split at the first comma: "1,2,3" leaves "2,3" for y, which `coordinate` refuses.
        const auto x = coordinate(value.substr(0, comma)), y = coordinate(value.substr(comma + 1));
        if (!x || !y) return std::nullopt;
        return Spot{Vec2{static_cast<float>(*x), static_cast<float>(*y)}, 0};
    }
    // Digits only, so a sign or a space is refused, and at most 12 of them, which fit in 64 bits:
    // `std::stoll` cannot overflow below.
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 12)
        return std::nullopt;
    const std::int64_t id = std::stoll(value);
    if (id <= 0) return std::nullopt;
    return Spot{std::nullopt, id};
}

void LevelStart::install(Engine& engine, const Options& options, const fs::path& opened) {
    started_ = nullptr;
    error_.clear();
    std::optional<Spot> spot;
    if (options.has("--start-at")) spot = parse(options.value("--start-at"));
    const bool noIntro = spot || options.has("--no-intro");
    // The handler outlives this call, so it captures copies and not `options`.
    engine.sceneLoaded.subscribe([spot, noIntro, opened](Scene& scene) {
        Engine& e = Engine::current();
        const SceneObject* ball = e.findWithTag("ball");
        if (!ball) return;
        error_.clear();
        nlohmann::json from = "BallStart";
        // Other levels loaded during the run keep their own start, though their opening is still
        // skipped.
        if (spot && sameFile(scene.path(), opened)) {
            if (auto wrong = place(e, scene, *spot)) {
                error_ = *wrong;
                Log::error(*wrong);
            } else if (spot->point) {
                from = "point";
            } else {
                from = {{"object", spot->objectId}};
            }
        }
        // Runs even when `place` failed. With no follow camera nothing is skipped, and `intro` is
        // reported as true.
        const bool skipped = noIntro && skipOpening(e);
        const Vec3 at = ball->transform().position();
        started_ = {{"x", at.x}, {"y", at.y}, {"from", from}, {"intro", !skipped}};
    });
}

// Each failure returns before anything is moved, so the scene then stays as it loaded.
std::optional<std::string> LevelStart::place(Engine& engine, Scene& scene, const Spot& spot) {
    SceneObject* ball = engine.findWithTag("ball");
    if (!ball) return "--start-at: " + scene.path() + " has no ball";
    const auto* circle = ball->getComponent<CircleCollider2D>();
    const float radius = circle ? circle->radius() : 0.0f;
    std::optional<Vec2> to = spot.point;
    if (!to) {
        if (fs::path(scene.path()).extension() != ".tmj")
            return "--start-at " + std::to_string(spot.objectId) + ": " + scene.path() +
                   " is not a level map, so it has no object ids";
        to = spotOfObject(scene.path(), spot.objectId, radius);
        if (!to)
            return "--start-at " + std::to_string(spot.objectId) + ": " + scene.path() + " has no object " +
                   std::to_string(spot.objectId);
    }
    const Vec3 was = ball->transform().position();
    ball->transform().setPosition({to->x, to->y, was.z});
    if (auto* body = ball->getComponent<Rigidbody2D>()) body->setVelocity({0, 0});
    // Carries the new place into physics now, so a query made before the next step finds the ball
    // there.
    Physics2D::syncTransforms();
    // The view starts on the ball rather than sweeping over from where the template put it.
    if (SceneObject* cam = engine.find("Main Camera"))
        if (const auto* follow = cam->getComponent<FollowCamera>()) {
            const Vec3 c = cam->transform().position();
            cam->transform().setPosition({to->x + follow->offset.x, to->y + follow->offset.y, c.z});
        }
    return std::nullopt;
}

bool LevelStart::skipOpening(Engine& engine) {
    SceneObject* cam = engine.find("Main Camera");
    auto* follow = cam ? cam->getComponent<FollowCamera>() : nullptr;
    if (!follow) return false;
    follow->skipOpening();
    return true;
}

} // namespace bq
