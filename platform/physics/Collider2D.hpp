#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Vec2.hpp"

class b2Fixture;

namespace bq {

class Rigidbody2D;
class PhysicsSystem;
struct BodyLink;

/// Every layer: the default mask of the queries.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

/// Which colliders a query reports.
struct ContactFilter2D {
    bool useTriggers = false;
    std::uint32_t layerMask = kAllLayers; // bit n: layer n
};

/// A collider's outline in some rigid frame (a body's, or the world's).
struct ColliderShape {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    std::array<Vec2, 4> points{}; // a box's corners; a circle's centre is points[0]
    float radius = 0;             // circles only
    bool operator==(const ColliderShape&) const = default;
};

/// Base of the 2D colliders. A collider joins the nearest `Rigidbody2D` on its object or above it;
/// without one it gets a static body of its own. Switching it off (disabled, or its object
/// deactivated) ends its contacts: both sides hear the exit after the next physics step.
/// Colliders are only simulated while a `PhysicsSystem` runs; without one they hold their values.
class Collider2D : public Component {
public:
    ~Collider2D() override;
    void onEnable() override;
    void onDisable() override;

    [[nodiscard]] Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    /// A trigger (Box2D sensor) reports overlaps but never pushes.
    [[nodiscard]] bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    /// Lets a `PlatformEffector2D` on the same object decide this collider's contacts.
    [[nodiscard]] bool usedByEffector() const { return usedByEffector_; }
    void setUsedByEffector(bool used);
    [[nodiscard]] float friction() const { return friction_; }
    void setFriction(float friction);
    [[nodiscard]] float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    /// The body this collider belongs to, or nullptr while it has a static body of its own.
    [[nodiscard]] Rigidbody2D* attachedRigidbody() const;
    [[nodiscard]] const std::string& tag() const;

    /// Whether a world point lies inside this collider (as last simulated).
    [[nodiscard]] bool overlapPoint(Vec2 world) const;
    /// Colliders overlapping this one where its transform stands now (the others as last
    /// simulated), into the caller's buffer; returns how many were written. Colliders of this
    /// collider's own body are left out. Never allocates.
    int overlapCollider(const ContactFilter2D& filter, std::span<Collider2D*> results) const;
    int overlapCollider(std::span<Collider2D*> results) const { return overlapCollider({}, results); }

    /// The outline in a rigid frame at `framePosition` turned by `frameRadians`, from the transform
    /// as it stands now.
    [[nodiscard]] virtual ColliderShape shapeIn(Vec2 framePosition, float frameRadians) const = 0;

protected:
    /// A setter of the outline (size, radius) calls this to refit the simulated shape.
    void shapeChanged();
    /// A world point in a rigid frame.
    [[nodiscard]] static Vec2 toFrame(Vec2 world, Vec2 framePosition, float frameRadians);

private:
    // The physics system's parts keep the simulation state below.
    friend class PhysicsSystem;
    friend class BodyLinks;
    friend struct ColliderFixtures;
    friend class FixtureFilter;
    friend class PhysicsQueries;
    friend class SensorSweep;
    friend class TransformSync;

    Vec2 offset_;
    bool isTrigger_ = false;
    bool usedByEffector_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

    // Simulation state, owned by the physics system.
    b2Fixture* fixture_ = nullptr;
    BodyLink* link_ = nullptr;
    std::uint64_t stamp_ = 0;  // transform chain at the last fit
    int layer_ = 0;            // the object's layer the fixture was filtered with
    std::uint32_t serial_ = 0; // attach order: later colliders win point queries on a tie
    ColliderShape built_;      // the outline the fixture holds, in its body's frame
};

} // namespace bq
