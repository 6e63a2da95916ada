// The records of live contacts, kept from Box2D's begin and end, and the callbacks they queue.
#include "platform/physics/ContactRecorder.hpp"

#include <box2d/box2d.h>

#include "platform/core/SceneObject.hpp"
#include "platform/physics/BodyLink.hpp"
#include "platform/physics/Box2DBridge.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/ContactDispatch.hpp"
#include "platform/physics/FixtureFilter.hpp"
#include "platform/physics/OneWayPreSolve.hpp"

namespace bq {

void ContactRecorder::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ContactRecord r;
    r.contact = contact;
    r.a = colliderOf(fa);
    r.b = colliderOf(fb);
    r.bodyA = linkOf(fa->GetBody())->object;
    r.bodyB = linkOf(fb->GetBody())->object;
    r.trigger = fa->IsSensor() || fb->IsSensor();
    r.velocityA = fa->GetBody()->GetLinearVelocity();
    r.velocityB = fb->GetBody()->GetLinearVelocity();
    if (spareIndexNodes_.empty()) {
        index_[contact] = contacts_.size();
    } else {
        ContactIndex::node_type node = std::move(spareIndexNodes_.back());
        spareIndexNodes_.pop_back();
        node.key() = contact;
        node.mapped() = contacts_.size();
        index_.insert(std::move(node));
    }
    contacts_.push_back(r);
}

void ContactRecorder::EndContact(b2Contact* contact) {
    auto it = index_.find(contact);
    if (it == index_.end()) return;
    const std::size_t index = it->second;
    const ContactRecord r = contacts_[index];
    if (r.entered) {
        dispatch_.queue(ContactPhase::Exit, r, nullptr);
    } else if (!r.passing) {
        // Began and ended within one step: still a visit.
        dispatch_.queue(ContactPhase::Enter, r, nullptr);
        dispatch_.queue(ContactPhase::Exit, r, nullptr);
    }
    spareIndexNodes_.push_back(index_.extract(it));
    if (index + 1 != contacts_.size()) {
        contacts_[index] = contacts_.back();
        index_[contacts_[index].contact] = index;
    }
    contacts_.pop_back();
}

void ContactRecorder::PreSolve(b2Contact* contact, const b2Manifold*) {
    if (!FixtureFilter::usesEffector(contact->GetFixtureA()) && !FixtureFilter::usesEffector(contact->GetFixtureB()))
        return;
    auto it = index_.find(contact);
    if (it == index_.end()) return;
    preSolveOneWay(*contact, contacts_[it->second]);
}

void ContactRecorder::collectEnterStay() {
    for (ContactRecord& r : contacts_) {
        if (r.passing) {
            if (r.entered) { // a held body was let through: it has left the surface
                dispatch_.queue(ContactPhase::Exit, r, nullptr);
                r.entered = false;
            }
            continue;
        }
        if (!r.entered) {
            r.entered = true;
            dispatch_.queue(ContactPhase::Enter, r, r.contact);
        } else if (r.contact->GetFixtureA()->GetBody()->IsAwake() || r.contact->GetFixtureB()->GetBody()->IsAwake() ||
                   r.contact->GetFixtureA()->IsSensor() || r.contact->GetFixtureB()->IsSensor()) {
            // Box2D does not update a contact between sleeping bodies, so a resting collision is
            // not staying; a body asleep inside a trigger still is (a hazard keeps hurting).
            dispatch_.queue(ContactPhase::Stay, r, r.contact);
        }
    }
}

} // namespace bq
