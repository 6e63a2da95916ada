#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "game/ball/TrajectoryItem.hpp"
#include "game/ball/TrajectorySettings.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {
class Collider2D;
}

namespace bq::BallTrajectory {

/// The easy-mode preview: a row of dots along the path a launch would take, cut where it comes
/// down onto ground tagged "groundDetector". The ball gives it the launch force each frame it aims;
/// the path starts at this object's own position, so it sits on the ball.
class TrajectoryController : public Component {
public:
    /// One point of the predicted path.
    struct Data {
        Vec2 position;
        float distanceFromStart = 0; // world units along the path
    };
    static constexpr int kMaxSteps = 100;
    static constexpr float kStep = 0.05f; // seconds of the prediction per point
    static constexpr int kResults = 20;

    TrajectoryController();

    /// The launch force the release would apply, or none to hide the preview.
    void ApplyVelocity(std::optional<Vec2> velocity);
    void update() override;
    /// The point of the path `neededDistance` along it, searching from `fromIndex`.
    [[nodiscard]] Vec2 GetPositionForParabola(float neededDistance, int fromIndex) const;

    // What the frame step left, for reports, tests and the benchmark.
    [[nodiscard]] const std::vector<Data>& path() const { return positions; }
    [[nodiscard]] std::vector<TrajectoryItem*> dots() const;
    [[nodiscard]] float pathLength() const { return parabolicFullLenght; }
    [[nodiscard]] std::optional<Vec2> givenSpeed() const { return startSpeed; }

private:
    friend struct TrajectoryControllerFields;
    void CheckCollisions();

    Handle<Collider2D> raycastCollider;
    Handle<TrajectoryItem> itemToPositionize;
    std::shared_ptr<TrajectorySettings> visualSettings;
    std::optional<Vec2> startSpeed;
    float gravity = 0;
    float parabolicFullLenght = 0;
    std::vector<Handle<TrajectoryItem>> spawnedItems;
    float speedMultiplier = 0;
    bool forceSelected = false;
    std::array<Collider2D*, kResults> results{};
    std::vector<Data> positions;
    float xDrag = 0;
};

} // namespace bq::BallTrajectory
