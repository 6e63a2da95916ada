#pragma once
// What lies where in the world as last simulated: point, overlap and ray queries (see Physics2D).
#include <cstdint>
#include <optional>
#include <span>

#include "platform/core/Vec2.hpp"
#include "platform/physics/Physics2D.hpp"

class b2World;

namespace bq {

class Collider2D;
struct ContactFilter2D;

class PhysicsQueries {
public:
    explicit PhysicsQueries(const b2World& world) : world_(world) {}

    /// The collider at the point: the nearest in z, the latest attached on a tie.
    [[nodiscard]] Collider2D* overlapPoint(Vec2 point, std::uint32_t layerMask) const;
    [[nodiscard]] static bool overlapPoint(const Collider2D& collider, Vec2 point);
    int overlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                        std::span<Collider2D*> results) const;
    [[nodiscard]] std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance,
                                                      std::uint32_t layerMask) const;

private:
    const b2World& world_;
};

} // namespace bq
