/*
 * Holds a collider's settings and passes changes on to the running physics system. A set link_ is
 * the sign of being attached: the setters store the value first and touch the simulation only when
 * link_ is set, so a collider configured before it is enabled gets its values when attach builds
 * the fixture. Outline, friction and bounciness go through refit, a trigger change needs a new
 * fixture, and an effector change only new filter data.
 */
#include "platform/physics/Collider2D.hpp"

#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/AuthoredSetter.hpp"
#include "platform/physics/BodyLink.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

Collider2D::~Collider2D() {
    // onDisable has detached it on every normal path; this covers a collider freed while attached.
    if (link_)
        if (PhysicsSystem* p = PhysicsSystem::active()) p->detach(*this);
}

void Collider2D::onEnable() {
    if (PhysicsSystem* p = PhysicsSystem::active()) p->attach(*this);
}

void Collider2D::onDisable() {
    if (PhysicsSystem* p = PhysicsSystem::active()) p->detach(*this);
}

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

void Collider2D::setIsTrigger(bool trigger) {
    // A rebuild ends the fixture's contacts, so setting the same value again must not cause one.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (link_)
        if (PhysicsSystem* p = PhysicsSystem::active()) p->rebuild(*this); // contacts change kind
}

void Collider2D::setUsedByEffector(bool used) {
    usedByEffector_ = used;
    if (link_)
        if (PhysicsSystem* p = PhysicsSystem::active()) p->usedByEffectorChanged(*this);
}

void Collider2D::setFriction(float friction) {
    friction_ = friction;
    shapeChanged();
}

void Collider2D::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    shapeChanged();
}

void Collider2D::shapeChanged() {
    if (link_)
        if (PhysicsSystem* p = PhysicsSystem::active()) p->refit(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // An attached collider answers from its link, which may lag behind a re-parenting until the
    // next sync; otherwise the scene hierarchy is searched.
    if (link_) return link_->rigidbody;
    return gameObject().getComponentInParent<Rigidbody2D>();
}

const std::string& Collider2D::tag() const { return gameObject().tag(); }

bool Collider2D::overlapPoint(Vec2 world) const {
    const PhysicsSystem* p = PhysicsSystem::active();
    return p && p->overlapPoint(*this, world);
}

int Collider2D::overlapCollider(const ContactFilter2D& filter, std::span<Collider2D*> results) const {
    PhysicsSystem* p = PhysicsSystem::active();
    return p ? p->overlapCollider(*this, filter, results) : 0;
}

Vec2 Collider2D::toFrame(Vec2 world, Vec2 framePosition, float frameRadians) {
    const Vec2 d = world - framePosition;
    const float c = std::cos(frameRadians), s = std::sin(frameRadians);
    // Rotates by -frameRadians: in a frame turned 90 degrees, the world offset (0, 1) becomes (1,
    // 0).
    return {d.x * c + d.y * s, -d.x * s + d.y * c};
}

BQ_COMPONENT(Collider2D) {
    type.field("offset", authoredSetter(&Collider2D::setOffset))
        .field("isTrigger", authoredSetter(&Collider2D::setIsTrigger))
        .field("usedByEffector", authoredSetter(&Collider2D::setUsedByEffector))
        .field("friction", authoredSetter(&Collider2D::setFriction, 0.0f, 1e6f))
        .field("bounciness", authoredSetter(&Collider2D::setBounciness, 0.0f, 1e6f));
}

} // namespace bq
