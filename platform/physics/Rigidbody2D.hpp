#pragma once
#include <optional>

#include "platform/core/Component.hpp"
#include "platform/core/Vec2.hpp"

class b2Body;

namespace bq {

class PhysicsSystem;
struct BodyLink;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// `Force` acts during the next physics step only (velocity gain F × step ÷ mass, added up when
/// called several times before it); `Impulse` changes the velocity at once by I ÷ mass.
enum class ForceMode2D { Force, Impulse };

/// A Box2D body that follows its scene object: moving the object (or a parent) moves the body
/// before the next step; a dynamic or kinematic body writes its pose back after the step.
/// Colliders on the object and below it (down to the next body) are its shapes.
/// Values set while no physics system runs are kept and used when the body is made.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;
    void onEnable() override;
    void onDisable() override;

    [[nodiscard]] RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D type);
    [[nodiscard]] bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    /// true: kinematic; false: dynamic.
    void setIsKinematic(bool kinematic);

    /// World units per second.
    [[nodiscard]] Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise.
    [[nodiscard]] float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    [[nodiscard]] float mass() const { return mass_; }
    void setMass(float mass);
    [[nodiscard]] float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    [[nodiscard]] float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag);
    [[nodiscard]] float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    /// Continuous collision against other moving bodies too, and swept trigger tests.
    [[nodiscard]] bool isBullet() const { return bullet_; }
    void setBullet(bool bullet);
    [[nodiscard]] bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);
    /// false takes the body out of the simulation (its contacts end) without losing it.
    [[nodiscard]] bool simulated() const { return simulated_; }
    void setSimulated(bool simulated);
    /// Draw the body between its last two steps (smooth motion at any display rate).
    [[nodiscard]] bool interpolate() const { return interpolate_; }
    void setInterpolate(bool interpolate) { interpolate_ = interpolate; }

    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    /// The body's pose as last simulated (the object's, without a running physics system).
    [[nodiscard]] Vec2 position() const;
    [[nodiscard]] float rotation() const; // degrees
    /// Moves a kinematic body to `position` over the next step, so what it carries is swept along
    /// by friction; other bodies are placed there before the step.
    void movePosition(Vec2 position);

    [[nodiscard]] bool isAwake() const;
    [[nodiscard]] bool isSleeping() const { return !isAwake(); }
    void wakeUp();
    void sleep();

private:
    friend class PhysicsSystem;
    friend class BodyLinks;
    friend struct ColliderFixtures;
    [[nodiscard]] b2Body* body() const;
    void applyMass();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool bullet_ = false;
    bool freezeRotation_ = false;
    bool simulated_ = true;
    bool interpolate_ = true;
    Vec2 velocity_;             // held while there is no body
    float angularVelocity_ = 0; // degrees per second, held while there is no body
    std::optional<Vec2> moveTarget_;

    BodyLink* link_ = nullptr;
};

} // namespace bq
