#pragma once
#include <memory>
#include <optional>
#include <span>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/Vec2.hpp"
#include "platform/physics/Physics2D.hpp"

class b2World;

namespace bq {

class Collider2D;
class Engine;
class Scene;
class PlatformEffector2D;
struct PhysicsWorld;
class Rigidbody2D;
class SceneObject;

/// The Box2D world and everything between it and the scene.
///
/// Each fixed step: push moved transforms into their bodies (and wake them), `b2World::Step`
/// (8 velocity, 3 position iterations), write dynamic and kinematic poses back, test bullets
/// against the triggers they swept through, then deliver the contacts queued during the step
/// (enter, stay, exit; collisions and triggers) to the enabled components of both objects and
/// of the body's object when the collider sits on a child. A collision whose bodies both sleep
/// reports no stay (Box2D does not update it) until one of them wakes; a trigger always does. Box2D callbacks only
/// queue: no component runs, and nothing changes the world, inside `Step`. After late update every interpolated body
/// gets a render pose between its last two steps.
class PhysicsSystem : public EngineSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The running system, or nullptr (engines made without physics).
    [[nodiscard]] static PhysicsSystem* active();

    [[nodiscard]] const char* systemName() const override { return "PhysicsSystem"; }
    void fixedStep(float dt) override;
    void afterLateUpdate() override;
    void sceneUnloading(Scene& scene) override;
    void sceneLoaded(Scene& scene) override;
    void shutdown() override;
    [[nodiscard]] SceneObject* pick(float x, float y) const override;
    void report(nlohmann::json& out) const override;

    // Queries (see Physics2D).
    [[nodiscard]] Collider2D* overlapPoint(Vec2 point, std::uint32_t layerMask) const;
    [[nodiscard]] bool overlapPoint(const Collider2D& collider, Vec2 point) const;
    int overlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                        std::span<Collider2D*> results) const;
    [[nodiscard]] std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance,
                                                      std::uint32_t layerMask) const;
    void syncTransforms();
    [[nodiscard]] Vec2 gravity() const;
    void setGravity(Vec2 gravity);
    [[nodiscard]] int bodyCount() const;

    // The components' side.
    void attach(Collider2D& collider);
    void detach(Collider2D& collider);
    void refit(Collider2D& collider);   // outline or material changed
    void rebuild(Collider2D& collider); // trigger flag changed: new contacts
    void usedByEffectorChanged(Collider2D& collider);
    void addBody(Rigidbody2D& body);
    void removeBody(Rigidbody2D& body);
    /// Wakes what rests on a body before a change that ends its contacts (type, simulated).
    void wakeNeighbours(Rigidbody2D& body);
    void effectorChanged(PlatformEffector2D& effector);
    [[nodiscard]] b2World& world();

private:
    std::unique_ptr<PhysicsWorld> impl_;
};

} // namespace bq
