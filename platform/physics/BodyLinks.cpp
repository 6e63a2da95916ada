// The links between Box2D bodies and the scene, and which body each collider joins.
#include "platform/physics/BodyLinks.hpp"

#include <box2d/box2d.h>

#include "platform/core/SceneObject.hpp"
#include "platform/physics/BodyPose.hpp"
#include "platform/physics/BodyWaking.hpp"
#include "platform/physics/Box2DBridge.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/ColliderFixtures.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

// Rigidbodies and colliders can outlive the links, so their pointers are cleared here. `attach`,
// `detach` and `removeBody` read a null `link_` as having no body.
BodyLinks::~BodyLinks() {
    for (auto& link : links_) {
        if (link->rigidbody) link->rigidbody->link_ = nullptr;
        for (Collider2D* c : link->colliders) {
            c->fixture_ = nullptr;
            c->link_ = nullptr;
        }
    }
}

BodyLink& BodyLinks::make(SceneObject& object, Rigidbody2D* rigidbody, b2BodyDef def) {
    // A dropped link is taken again, its collider list's room kept: switching a collider off
    // and on (a cloud, a landing) then allocates nothing.
    std::unique_ptr<BodyLink> link;
    if (spareLinks_.empty()) {
        link = std::make_unique<BodyLink>();
    } else {
        link = std::move(spareLinks_.back());
        spareLinks_.pop_back();
        // Assigning a fresh `BodyLink` would throw the list's storage away, so it is moved out and
        // put back emptied.
        std::vector<Collider2D*> room = std::move(link->colliders);
        room.clear();
        *link = BodyLink{};
        link->colliders = std::move(room);
    }
    link->object = &object;
    link->rigidbody = rigidbody;
    // Must be set before `CreateBody`, which copies the definition. The address stays good because
    // the link lives on the heap: `links_` may grow or reorder without moving it.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(link.get());
    link->body = world_.CreateBody(&def);
    link->stamp = chainStamp(object);
    // Both poses start equal, so drawing between steps does not sweep the new body in from the
    // origin.
    link->prevPosition = link->currPosition = def.position;
    link->prevAngle = link->currAngle = def.angle;
    link->slot = links_.size();
    links_.push_back(std::move(link));
    return *links_.back();
}

void BodyLinks::drop(BodyLink& link) {
    // Has to come before the body is destroyed, as it needs the body.
    wakeTouching(*link.body, nullptr);
    world_.DestroyBody(link.body); // ends its contacts: exits are queued
    // Copied because `link` may be destroyed below, when the spare list is full.
    const std::size_t slot = link.slot;
    spareLinks_.reserve(kSpareLinks); // once
    if (spareLinks_.size() < kSpareLinks) spareLinks_.push_back(std::move(links_[slot]));
    // The last link fills the gap, so removal does not shift the others. With five links, dropping
    // slot 1 moves the link from slot 4 there and sets its slot to 1. Dropping the last one needs
    // only the `pop_back`.
    if (slot + 1 != links_.size()) {
        links_[slot] = std::move(links_.back());
        links_[slot]->slot = slot;
    }
    links_.pop_back();
}

// Starts at the object itself and walks up through its parents. A rigidbody without a link has no
// body at the moment and is passed over.
Rigidbody2D* BodyLinks::nearestBody(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->link_) return rb;
    return nullptr;
}

void BodyLinks::attach(Collider2D& c) {
    if (c.link_) return;
    Rigidbody2D* rb = nearestBody(c.gameObject());
    BodyLink* link = rb ? rb->link_ : nullptr;
    // No body above: the collider gets a static one of its own at its object's pose.
    if (!link) {
        b2BodyDef def;
        def.type = b2_staticBody;
        const BodyPose p = worldPose(c.gameObject());
        def.position = p.position;
        def.angle = p.angle;
        link = &make(c.gameObject(), nullptr, def);
    }
    c.link_ = link;
    link->colliders.push_back(&c);
    // Each attach gives a new, higher number, also to a collider that was attached before.
    c.serial_ = ++serial_;
    ColliderFixtures::build(c);
    // The fixtures contribute to the body's mass, so this follows `build`.
    if (rb) rb->applyMass();
}

void BodyLinks::detach(Collider2D& c) {
    BodyLink* link = c.link_;
    if (!link) return;
    ColliderFixtures::destroy(c);
    std::erase(link->colliders, &c);
    c.link_ = nullptr;
    // A link without a rigidbody exists for this one collider and goes with it; a shared body
    // stays and has its mass worked out again.
    if (!link->rigidbody)
        drop(*link);
    else
        link->rigidbody->applyMass();
}

void BodyLinks::addBody(Rigidbody2D& rb) {
    if (rb.link_) return;
    SceneObject& object = rb.gameObject();
    const BodyPose p = worldPose(object);
    b2BodyDef def;
    def.type = toB2(rb.bodyType_);
    def.position = p.position;
    def.angle = p.angle;
    def.linearVelocity = toB2(rb.velocity_);
    // The component holds degrees per second and Box2D takes radians: 180 becomes about 3.14.
    def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    def.linearDamping = rb.linearDrag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.bullet = rb.bullet_;
    def.fixedRotation = rb.freezeRotation_;
    def.enabled = rb.simulated_;
    BodyLink& link = make(object, &rb, def);
    // Must precede the loop below, since `nearestBody` sees only rigidbodies that have a link.
    rb.link_ = &link;
    // Colliders below that had joined a body further up, or had their own, join this one.
    std::vector<Collider2D*> below;
    object.getComponentsInChildren<Collider2D>(below);
    for (Collider2D* c : below)
        if (c->link_ && c->link_ != &link && nearestBody(c->gameObject()) == &rb) {
            detach(*c);
            attach(*c);
        }
    // Needed even when no collider moved over, as then no `attach` has set the mass.
    rb.applyMass();
}

void BodyLinks::removeBody(Rigidbody2D& rb) {
    BodyLink* link = rb.link_;
    if (!link) return;
    rb.velocity_ = toVec(link->body->GetLinearVelocity()); // kept for when it is made again
    rb.angularVelocity_ = link->body->GetAngularVelocity() * kRadToDeg;
    // A copy, because the link's own list is cleared before the colliders are attached again.
    const std::vector<Collider2D*> orphans = link->colliders;
    for (Collider2D* c : orphans) {
        // Done without `detach`, which would work out the mass of a body about to go each time.
        ColliderFixtures::destroy(*c);
        c->link_ = nullptr;
    }
    link->colliders.clear();
    // Cleared before the colliders attach again, or `nearestBody` would hand them this same body.
    rb.link_ = nullptr;
    drop(*link);
    // Colliders that stay on join the next body up, or get their own.
    for (Collider2D* c : orphans)
        if (c->isActiveAndEnabled() && c->gameObject().activeInHierarchy() && !c->gameObject().isDestroying())
            attach(*c);
}

} // namespace bq
