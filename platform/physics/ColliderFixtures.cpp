// A collider's Box2D fixture: made, refitted in place, and destroyed.
#include "platform/physics/ColliderFixtures.hpp"

#include <box2d/box2d.h>

#include "platform/core/SceneObject.hpp"
#include "platform/physics/BodyLink.hpp"
#include "platform/physics/BodyPose.hpp"
#include "platform/physics/BodyWaking.hpp"
#include "platform/physics/Box2DBridge.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/FixtureFilter.hpp"
#include "platform/physics/ShapeFitting.hpp"

namespace bq {

// Needs `link_` set and no fixture held, since `fixture_` is overwritten. Mass is left to the
// caller: `refreshShape` and `rebuild` call `applyMass` afterwards.
void ColliderFixtures::build(Collider2D& c) {
    BodyLink& link = *c.link_;
    // The outline is taken relative to the link's object, not the collider's own. With that object
    // unturned at (10, 0), a box centred at (12, 0) in the world gets corners around (2, 0).
    const BodyPose frame = worldPose(*link.object);
    const ColliderShape s = c.shapeIn(toVec(frame.position), frame.angle);
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef def;
    // Both shapes may live on the stack because `CreateFixture` clones the one it is given.
    def.shape = fitShape(s, polygon, circle);
    def.density = c.isTrigger_ ? 0.0f : 1.0f; // triggers add no mass
    def.friction = c.friction_;
    def.restitution = c.bounciness_;
    def.isSensor = c.isTrigger_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    c.layer_ = c.gameObject().layer();
    def.filter = FixtureFilter::filterFor(c); // before CreateFixture: the contact filter reads it
    c.fixture_ = link.body->CreateFixture(&def);
    // `refreshShape` compares against this outline to tell whether there is anything to refit.
    c.built_ = s;
    c.stamp_ = chainStamp(c.gameObject());
    if (link.body->GetType() != b2_staticBody) link.body->SetAwake(true);
}

void ColliderFixtures::destroy(Collider2D& c) {
    if (!c.fixture_) return;
    b2Body& body = *c.fixture_->GetBody();
    // Must come before the fixture goes: waking walks the body's contact list, and destroying the
    // fixture takes its contacts off that list.
    wakeAround(body, c.fixture_);
    body.DestroyFixture(c.fixture_); // ends its contacts: exits are queued
    c.fixture_ = nullptr;
}

void ColliderFixtures::refreshShape(Collider2D& c) {
    BodyLink& link = *c.link_;
    const BodyPose frame = worldPose(*link.object);
    const ColliderShape s = c.shapeIn(toVec(frame.position), frame.angle);
    // An unchanged outline stops here, so a refit of friction alone neither wakes anything nor
    // touches the mass.
    if (s == c.built_) return;
    b2Body& body = *link.body;
    if (!hasContacts(body, *c.fixture_)) {
        // Nothing to keep going: a new fixture also gets a snug broad-phase box, which an
        // outline changed in place would not when it shrinks.
        body.DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
        build(c);
        // Box2D recomputes the body's mass data from its fixtures when one is destroyed or added
        // with density, so the rigidbody's mass has to be applied after both.
        if (link.rigidbody) link.rigidbody->applyMass();
        return;
    }
    c.built_ = s;
    // The casts below rely on a collider giving the same kind of outline for as long as it holds
    // the fixture. `fitShape` takes both shapes, so the other kind gets a throwaway.
    b2Shape* shape = c.fixture_->GetShape();
    if (s.kind == ColliderShape::Kind::Circle) {
        b2PolygonShape unused;
        fitShape(s, unused, *static_cast<b2CircleShape*>(shape));
    } else {
        b2CircleShape unused;
        fitShape(s, *static_cast<b2PolygonShape*>(shape), unused);
    }
    body.SetTransform(body.GetPosition(), body.GetAngle()); // refreshes the broad-phase boxes
    wakeAround(body, c.fixture_);
    if (link.rigidbody) link.rigidbody->applyMass();
}

void ColliderFixtures::refit(Collider2D& c) {
    if (!c.fixture_) return;
    // Box2D mixes these two into a contact when the contact is made, so new values count for
    // contacts that begin later.
    c.fixture_->SetFriction(c.friction_);
    c.fixture_->SetRestitution(c.bounciness_);
    refreshShape(c);
}

void ColliderFixtures::rebuild(Collider2D& c) {
    // Without a link there is no body to build on. `destroy` leaves `link_` alone, so `build`
    // finds the same body again.
    if (!c.link_) return;
    destroy(c);
    build(c);
    if (Rigidbody2D* rb = c.link_->rigidbody) rb->applyMass();
}

// Counts contacts whose boxes merely overlap as well as touching ones, so a fixture with a close
// neighbour is refitted in place rather than replaced.
bool ColliderFixtures::hasContacts(const b2Body& body, const b2Fixture& f) {
    for (const b2ContactEdge* ce = body.GetContactList(); ce; ce = ce->next)
        if (ce->contact->GetFixtureA() == &f || ce->contact->GetFixtureB() == &f) return true;
    return false;
}

} // namespace bq
