#pragma once
#include <cstdint>
#include <optional>

#include "platform/core/Vec2.hpp"
#include "platform/physics/Collider2D.hpp"

namespace bq {

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0; // world units from the origin
};

/// World queries and settings. Queries see bodies where the last physics step (or
/// `syncTransforms`) left them; without a running physics system they find nothing.
class Physics2D {
public:
    static constexpr int kLayerCount = 32;

    /// The collider under a world point, triggers included: the one nearest the viewer (lowest
    /// world z), then the one attached last. Reports the collider's own scene object's collider,
    /// not its body's.
    [[nodiscard]] static Collider2D* overlapPoint(Vec2 point, std::uint32_t layerMask = kAllLayers);
    /// The first collider along a ray, triggers included.
    [[nodiscard]] static std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance,
                                                             std::uint32_t layerMask = kAllLayers);
    /// Pushes moved transforms into the bodies now instead of before the next step.
    static void syncTransforms();

    [[nodiscard]] static Vec2 gravity();
    static void setGravity(Vec2 gravity);

    /// The layer collision matrix (all pairs collide by default); it lives for the whole run.
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    [[nodiscard]] static bool getIgnoreLayerCollision(int layerA, int layerB);
    [[nodiscard]] static std::uint32_t layerCollisionMask(int layer);
    /// Bumped on every change of the matrix, so fixtures are filtered again.
    [[nodiscard]] static std::uint32_t layerMatrixVersion();
};

} // namespace bq
