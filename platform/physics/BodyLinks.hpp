#pragma once
// Every link between a Box2D body and the scene, and which body each collider joins: the
// nearest `Rigidbody2D` on its object or above it, else a static body of its own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/b2_body.h>

#include "platform/physics/BodyLink.hpp"

class b2World;

namespace bq {

class Collider2D;
class Rigidbody2D;
class SceneObject;

class BodyLinks {
public:
    explicit BodyLinks(b2World& world) : world_(world) {}
    /// Components outlive nothing here normally; if they do, they must not reach a dead world.
    ~BodyLinks();
    BodyLinks(const BodyLinks&) = delete;
    BodyLinks& operator=(const BodyLinks&) = delete;

    [[nodiscard]] const std::vector<std::unique_ptr<BodyLink>>& all() const { return links_; }

    void attach(Collider2D& collider);
    void detach(Collider2D& collider);
    /// A body for the rigidbody; the colliders below it that it is now nearest to join it.
    void addBody(Rigidbody2D& rigidbody);
    /// Drops the body, keeping its velocities on the rigidbody; its colliders that stay on join
    /// the next body up or get their own. Their exits are queued.
    void removeBody(Rigidbody2D& rigidbody);

    /// The nearest rigidbody with a body on the object or above it.
    [[nodiscard]] static Rigidbody2D* nearestBody(const SceneObject& object);

private:
    static constexpr std::size_t kSpareLinks = 64;

    BodyLink& make(SceneObject& object, Rigidbody2D* rigidbody, b2BodyDef def);
    void drop(BodyLink& link);

    b2World& world_;
    std::vector<std::unique_ptr<BodyLink>> links_;
    std::vector<std::unique_ptr<BodyLink>> spareLinks_; // dropped, for the next bodies
    std::uint32_t serial_ = 0;
};

} // namespace bq
