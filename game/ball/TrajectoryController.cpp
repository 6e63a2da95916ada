/*
 * Predicts the flight of a launch and lays a moving row of dots along it. Each update() rebuilds
 * the path from the stored launch force, lets CheckCollisions() shorten it at the ground, matches
 * the number of dots to the length left, and then places, scales and fades each dot. The order
 * matters: the cut changes the length from which the dot count and the relative distances are
 * taken. Dots are kept between frames and are destroyed together when the preview is hidden.
 */
#include "game/ball/TrajectoryController.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "game/ui/PauseMenu.hpp"
#include "platform/core/CommandLine.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Collider2D.hpp"

namespace bq::BallTrajectory {

// The header names this struct as a friend, which is what lets it take pointers to the
// controller's private fields.
struct TrajectoryControllerFields {
    static void describe(TypeBuilder<TrajectoryController>& type) {
        type.field("raycastCollider", &TrajectoryController::raycastCollider)
            .field("itemToPositionize", &TrajectoryController::itemToPositionize)
            .field("visualSettings", &TrajectoryController::visualSettings)
            .field("gravity", &TrajectoryController::gravity)
            .field("speedMultiplier", &TrajectoryController::speedMultiplier)
            .field("forceSelected", &TrajectoryController::forceSelected)
            .field("xDrag", &TrajectoryController::xDrag);
    }
};

BQ_OPTION("--easy", "", "switch easy mode (the trajectory preview) on for the scene that opens");

BQ_COMPONENT_NAMED(TrajectoryController, TrajectoryController, "BallTrajectory.TrajectoryController") {
    TrajectoryControllerFields::describe(type);
}

namespace {
float lerp(float a, float b, float f) { return a + (b - a) * std::clamp(f, 0.0f, 1.0f); }
} // namespace

// Room for the start point and one point per step, so filling the path each frame does not
// reallocate.
TrajectoryController::TrajectoryController() { positions.reserve(kMaxSteps + 1); }

void TrajectoryController::ApplyVelocity(std::optional<Vec2> velocity) { startSpeed = velocity; }

std::vector<TrajectoryItem*> TrajectoryController::dots() const {
    std::vector<TrajectoryItem*> out;
    // Handles that no longer resolve are left out, so an index here can differ from the one in
    // spawnedItems.
    for (const auto& h : spawnedItems)
        if (TrajectoryItem* t = h.get()) out.push_back(t);
    return out;
}

void TrajectoryController::update() {
    const bool easyMode = PauseMenu::EasyMode();
    positions.clear();

    // With no launch force there is no preview; with one, it needs either easy mode or
    // forceSelected. The path was cleared above, so path() is empty while the dots are hidden.
    if (!startSpeed || (!easyMode && !forceSelected)) {
        for (auto& h : spawnedItems)
            if (TrajectoryItem* t = h.get()) t->gameObject().destroy();
        spawnedItems.clear();
        return;
    }
    if (!visualSettings) {
        Log::error("TrajectoryController on \"", gameObject().name(), "\": visualSettings is not set");
        return;
    }
    if (!itemToPositionize) {
        Log::error("TrajectoryController on \"", gameObject().name(), "\": itemToPositionize is not set");
        return;
    }
    const TrajectorySettings& look = *visualSettings;

    Vec2 v = *startSpeed * speedMultiplier;
    Vec2 p = transform().position().xy();
    positions.push_back({p, 0});

    const float h = kStep;
    const float dx = v.x * h;
    float sum = 0;
    // At most 100 steps of 0.05 s, so the prediction covers no more than 5 seconds of flight.
    for (int step = 0; step < kMaxSteps; ++step) {
        v.y = v.y + gravity * h;
        const float dy = v.y * h + 0.5f * gravity * h * h;
        p.x = p.x + dx * xDrag;
        p.y = p.y + dy;
        sum = sum + std::sqrt(dx * dx + dy * dy);
        positions.push_back({p, sum});
        // The first point below world height 0 ends the path but stays in it as the last point.
        if (p.y < 0) break;
    }
    parabolicFullLenght = sum;

    CheckCollisions();

    parabolicFullLenght = positions.back().distanceFromStart;
    const float L = parabolicFullLenght;

    // One dot per whole spacing: a length of 3.1 with a spacing of 0.5 gives 6 dots. A length of 0
    // gives none, so the division by L below is not reached.
    const int n = L > 0 ? static_cast<int>(std::floor(L / look.distanceBetween)) : 0;
    // The shared offset grows from 0 up to one spacing and wraps. At the wrap each dot drops back
    // to where the one behind it had just arrived, so the row seems to flow outward without a
    // jump.
    const float o = std::fmod(look.speed * Time::time(), look.distanceBetween);

    SceneObject& template_ = itemToPositionize->gameObject();
    while (static_cast<int>(spawnedItems.size()) < n) {
        SceneObject* copy = Engine::current().instantiate(template_, &gameObject());
        TrajectoryItem* item = copy ? copy->getComponent<TrajectoryItem>() : nullptr;
        if (!item) {
            Log::error("TrajectoryController on \"", gameObject().name(), "\": itemToPositionize could not be copied");
            return;
        }
        copy->setActive(true);
        spawnedItems.emplace_back(item);
    }
    // Surplus dots go from the far end, so the remaining ones keep their index and their place in
    // the row.
    while (static_cast<int>(spawnedItems.size()) > n) {
        if (TrajectoryItem* t = spawnedItems.back().get()) t->gameObject().destroy();
        spawnedItems.pop_back();
    }

    for (int k = 0; k < n; ++k) {
        TrajectoryItem* dot = spawnedItems[static_cast<std::size_t>(k)].get();
        if (!dot) continue;
        const float t = (o + look.distanceBetween * static_cast<float>(k)) / L;
        dot->transform().setPosition({GetPositionForParabola(L * t, 0), 0});
        // This lerp clamps its factor, so a curve that overshoots 0 to 1 still gives a size
        // between minSize and maxSize.
        dot->setScale(lerp(look.minSize, look.maxSize, look.sizeOverDistance.evaluate(t)));
        dot->setAlpha(lerp(look.minAlpha, look.maxnAlpha, look.alphaOverDistance.evaluate(t)));
    }
}

void TrajectoryController::CheckCollisions() {
    if (positions.size() < 5) return;
    Collider2D* probe = raycastCollider.get();
    if (!probe) {
        Log::error("TrajectoryController on \"", gameObject().name(), "\": raycastCollider is not set");
        return;
    }
    // Tries every second point, and only where the path is falling, so ground touched on the way
    // up does not cut it. The probe collider itself is moved along the path and stays at the last
    // point tried.
    for (std::size_t i = 1; i < positions.size(); i += 2) {
        if (!(positions[i].position.y < positions[i - 1].position.y)) continue;
        probe->transform().setPosition({positions[i].position, probe->transform().position().z});
        const int found = probe->overlapCollider(std::span<Collider2D*>(results));
        for (int r = 0; r < found; ++r) {
            if (results[static_cast<std::size_t>(r)]->tag() != "groundDetector") continue;
            // Keeps two points beyond the hit, if there are that many: a hit at index 7 leaves
            // indices 0 to 9.
            positions.resize(std::min(positions.size(), i + 3));
            parabolicFullLenght = positions.back().distanceFromStart;
            return;
        }
    }
}

// Finds the first point farther along than the distance asked for and blends from the one before
// it. With distances 0, 1 and 2.5, asking for 1.75 finds index 2 and gives f = 0.75 / 1.5 = 0.5,
// halfway between the last two.
Vec2 TrajectoryController::GetPositionForParabola(float neededDistance, int fromIndex) const {
    std::size_t found = positions.size();
    for (std::size_t i = static_cast<std::size_t>(std::max(fromIndex, 0)); i < positions.size(); ++i)
        if (positions[i].distanceFromStart > neededDistance) {
            found = i;
            break;
        }
    // A dot whose distance rounds past the end sits on the last point, not at the world's origin.
    if (found == positions.size()) return positions.empty() ? Vec2{0, 0} : positions.back().position;
    const Data& prev = positions[found == 0 ? 0 : found - 1];
    const Data& cur = positions[found];
    const float span = cur.distanceFromStart - prev.distanceFromStart;
    const float f = &prev == &cur || span == 0 ? 0.0f : (neededDistance - prev.distanceFromStart) / span;
    return Vec2::lerp(prev.position, cur.position, std::clamp(f, 0.0f, 1.0f));
}

} // namespace bq::BallTrajectory
