/*
 * Keeps a component's authored body settings and passes them on to a Box2D body whenever one
 * exists. Enabling asks the active physics system to add the body and disabling to remove it;
 * body() reaches it through link_ and gives null otherwise. Most setters store the value first and
 * then forward it, so a value set without a body is kept, while the pose and velocity getters
 * prefer the live body. Angles are degrees on this side and radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.hpp"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/AuthoredSetter.hpp"
#include "platform/physics/BodyLink.hpp"
#include "platform/physics/PhysicsSystem.hpp"

namespace bq {
namespace {
constexpr float kDegToRad = b2_pi / 180.0f;
constexpr float kRadToDeg = 180.0f / b2_pi;

RigidbodyType2D bodyTypeFromJson(const nlohmann::json& j) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "Dynamic" || s == "dynamic") return RigidbodyType2D::Dynamic;
        if (s == "Kinematic" || s == "kinematic") return RigidbodyType2D::Kinematic;
        if (s == "Static" || s == "static") return RigidbodyType2D::Static;
    } else if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() <= 2) {
        // Numbers follow this enum's order, so 0 is Dynamic and 2 is Static. Box2D numbers its
        // types the other way round, which is why setBodyType converts with toB2 instead of
        // casting.
        return static_cast<RigidbodyType2D>(j.get<int>());
    }
    throw FieldError("expected \"Dynamic\", \"Kinematic\" or \"Static\", got " + j.dump());
}

// Takes only the two mode names; a JSON boolean is rejected here.
bool continuousFromJson(const nlohmann::json& j) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "Continuous" || s == "continuous") return true;
        if (s == "Discrete" || s == "discrete") return false;
    }
    throw FieldError("expected \"Continuous\" or \"Discrete\", got " + j.dump());
}
} // namespace

Rigidbody2D::~Rigidbody2D() {
    // onDisable has removed the body on every normal path; this covers one freed while simulated.
    if (link_)
        if (PhysicsSystem* p = PhysicsSystem::active()) p->removeBody(*this);
}

void Rigidbody2D::onEnable() {
    if (PhysicsSystem* p = PhysicsSystem::active()) p->addBody(*this);
}

void Rigidbody2D::onDisable() {
    if (PhysicsSystem* p = PhysicsSystem::active()) p->removeBody(*this);
}

b2Body* Rigidbody2D::body() const { return link_ ? link_->body : nullptr; }

void Rigidbody2D::applyMass() {
    b2Body* b = body();
    // Static and kinematic bodies have no mass in Box2D. The authored mass stays in mass_ and is
    // applied when setBodyType makes the body dynamic.
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Box2D derives mass from density; the authored mass wins, the shape keeps its proportions.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    // The floor matters because Box2D replaces a mass of zero or less with 1. mass_ itself is not
    // clamped, so mass() still returns what was set.
    const float m = std::max(mass_, 1e-4f);
    if (md.mass > 0) {
        // Inertia grows in proportion to mass for a fixed shape. If density gives mass 4 and
        // inertia 2, an authored mass of 1 scales the inertia by 1/4 to 0.5. The centre of mass is
        // left as Box2D computed it.
        md.I *= m / md.mass;
        md.mass = m;
    } else {
        // With no mass from the shapes there is nothing to scale: the body gets the authored mass
        // centred on its origin, and zero inertia, so torque cannot turn it.
        md = b2MassData{m, b2Vec2(0, 0), 0};
    }
    b->SetMassData(&md);
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (b2Body* b = body()) {
        // Must come before SetType, which destroys the contacts that tie this body to its
        // neighbours.
        PhysicsSystem::active()->wakeNeighbours(*this);
        b->SetType(toB2(type)); // Box2D ends and remakes the contacts
        // SetType recomputes the mass from density, so the authored mass has to be put back
        // afterwards.
        applyMass();
    }
}

// Passing false always selects Dynamic, so it also turns a static body into a dynamic one.
void Rigidbody2D::setIsKinematic(bool kinematic) {
    setBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vec2 Rigidbody2D::velocity() const {
    if (const b2Body* b = body()) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return velocity_;
}

void Rigidbody2D::setVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (b2Body* b = body()) b->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
    if (const b2Body* b = body()) return b->GetAngularVelocity() * kRadToDeg;
    return angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    // Box2D works in radians: 180 degrees per second is passed on as about 3.14.
    if (b2Body* b = body()) b->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::setMass(float mass) {
    mass_ = mass;
    applyMass();
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (b2Body* b = body()) {
        b->SetGravityScale(scale);
        b->SetAwake(true); // a resting body must feel the change
    }
}

void Rigidbody2D::setLinearDrag(float drag) {
    linearDrag_ = drag;
    if (b2Body* b = body()) b->SetLinearDamping(drag);
}

void Rigidbody2D::setAngularDrag(float drag) {
    angularDrag_ = drag;
    if (b2Body* b = body()) b->SetAngularDamping(drag);
}

void Rigidbody2D::setBullet(bool bullet) {
    bullet_ = bullet;
    if (b2Body* b = body()) b->SetBullet(bullet);
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (b2Body* b = body()) {
        b->SetFixedRotation(freeze); // resets the mass data
        applyMass();
    }
}

void Rigidbody2D::setSimulated(bool simulated) {
    if (simulated_ == simulated) return;
    simulated_ = simulated;
    if (b2Body* b = body()) {
        // Runs while the contacts still exist; SetEnabled(false) destroys them.
        PhysicsSystem::active()->wakeNeighbours(*this);
        b->SetEnabled(simulated);
    }
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    b2Body* b = body();
    // Without a body the push is dropped, not stored for later as a velocity would be.
    if (!b) return;
    // Box2D clears forces after every step, which is what makes Force last one step.
    if (mode == ForceMode2D::Force)
        b->ApplyForceToCenter({force.x, force.y}, true);
    else
        b->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    b2Body* b = body();
    if (!b) return;
    // The resulting change of spin is torque ÷ inertia in radians per second, although
    // angularVelocity() reports degrees. A body with frozen rotation does not respond.
    if (mode == ForceMode2D::Force)
        b->ApplyTorque(torque, true);
    else
        b->ApplyAngularImpulse(torque, true);
}

Vec2 Rigidbody2D::position() const {
    if (const b2Body* b = body()) return {b->GetPosition().x, b->GetPosition().y};
    return transform().position().xy();
}

float Rigidbody2D::rotation() const {
    // Box2D does not wrap the angle, so a body that has turned twice reads 720, not 0.
    if (const b2Body* b = body()) return b->GetAngle() * kRadToDeg;
    return transform().rotation();
}

void Rigidbody2D::movePosition(Vec2 position) {
    if (!link_) {
        const float z = transform().position().z;
        transform().setPosition({position.x, position.y, z});
        return;
    }
    // Only the target is recorded, and a second call before it is used replaces the first.
    // position() keeps reporting the body's old place until the body itself is moved.
    link_->moving = true;
    link_->moveTarget = {position.x, position.y};
}

bool Rigidbody2D::isAwake() const {
    const b2Body* b = body();
    // No body counts as not awake, so isSleeping() is true for it.
    return b && b->IsAwake();
}

void Rigidbody2D::wakeUp() {
    if (b2Body* b = body()) b->SetAwake(true);
}

void Rigidbody2D::sleep() {
    // Putting a body to sleep in Box2D also zeroes its velocities and clears its pending forces.
    if (b2Body* b = body()) b->SetAwake(false);
}

BQ_COMPONENT(Rigidbody2D) {
    // bodyType and isKinematic write the same member, as do bullet and collisionDetection; if an
    // object gives both of a pair, the one applied last holds.
    type.field("bodyType",
               [](Rigidbody2D& rb, const nlohmann::json& j, LoadContext&) { rb.setBodyType(bodyTypeFromJson(j)); })
        .field("isKinematic", authoredSetter(&Rigidbody2D::setIsKinematic))
        .field("mass", authoredSetter(&Rigidbody2D::setMass, 1e-4f, 1e6f))
        .field("gravityScale", authoredSetter(&Rigidbody2D::setGravityScale))
        .field("linearDrag", authoredSetter(&Rigidbody2D::setLinearDrag, 0.0f, 1e6f))
        .field("angularDrag", authoredSetter(&Rigidbody2D::setAngularDrag, 0.0f, 1e6f))
        .field("bullet", authoredSetter(&Rigidbody2D::setBullet))
        .field("collisionDetection",
               [](Rigidbody2D& rb, const nlohmann::json& j, LoadContext&) { rb.setBullet(continuousFromJson(j)); })
        .field("freezeRotation", authoredSetter(&Rigidbody2D::setFreezeRotation))
        .field("simulated", authoredSetter(&Rigidbody2D::setSimulated))
        .field("interpolate", authoredSetter(&Rigidbody2D::setInterpolate))
        .field("velocity", authoredSetter(&Rigidbody2D::setVelocity))
        .field("angularVelocity", authoredSetter(&Rigidbody2D::setAngularVelocity));
}

} // namespace bq
