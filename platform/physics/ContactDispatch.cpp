// The queue of contact callbacks and their delivery to both sides' components.
#include "platform/physics/ContactDispatch.hpp"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/core/SceneObject.hpp"
#include "platform/physics/Box2DBridge.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/ContactRecord.hpp"

namespace bq {
namespace {

// Whether the object is being destroyed is asked once, before the loop, but each component's state
// is asked just before its turn: a callback that disables a later component keeps it from being
// told.
template <class Fn> void forEachLiveComponent(SceneObject& object, Fn&& fn) {
    if (object.isDestroying()) return;
    // Index loop: a callback may add components.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (c->isActiveAndEnabled()) fn(*c);
    }
}

// The collider's own object hears first, then its body's object. The comparison keeps a collider
// sitting directly on its body's object from being told twice.
void tell(Collider2D& c, SceneObject* bodyObject, const auto& fn) {
    SceneObject& own = c.gameObject();
    forEachLiveComponent(own, fn);
    if (bodyObject && bodyObject != &own) forEachLiveComponent(*bodyObject, fn);
}

// A handle that no longer resolves does not count as dying: its event stays queued, and `deliver`
// drops it.
bool dying(const Handle<Collider2D>& h) {
    const Collider2D* c = h.get();
    return c && (c->isDestroying() || c->gameObject().isDestroying());
}

} // namespace

// Copies what delivery needs out of the record and the Box2D contact, as both may be gone by the
// time the callbacks run.
void ContactDispatch::queue(ContactPhase phase, const ContactRecord& r, b2Contact* contact) {
    ContactEvent ev;
    ev.phase = phase;
    ev.trigger = r.trigger;
    ev.a = r.a;
    ev.b = r.b;
    ev.bodyA = r.bodyA;
    ev.bodyB = r.bodyB;
    // Uses the velocities saved as the contact began, because the solver has changed them by the
    // end of the step. A ball falling at (0, -5) onto a still floor gives (0, -5) when it is side
    // a, even if it now rests.
    if (phase == ContactPhase::Enter) ev.relativeVelocity = toVec(r.velocityA - r.velocityB);
    // Exits, and events queued without a contact, go out with no points and a zero normal.
    if (contact && phase != ContactPhase::Exit) {
        if (phase == ContactPhase::Stay)
            ev.relativeVelocity = toVec(contact->GetFixtureA()->GetBody()->GetLinearVelocity() -
                                        contact->GetFixtureB()->GetBody()->GetLinearVelocity());
        // Box2D computes no manifold for sensors, so trigger events carry no points.
        if (!r.trigger && contact->IsTouching()) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            ev.pointCount = std::min(contact->GetManifold()->pointCount, int32(Collision2D::kMaxContacts));
            for (int i = 0; i < ev.pointCount; ++i)
                ev.points[static_cast<std::size_t>(i)] = toVec(wm.points[i]);
            ev.normal = toVec(wm.normal);
        }
    }
    events_.push_back(ev);
}

// Splits the events from `from` on in one pass, keeping the order within both groups. With `from`
// 1 and only the second of three events dying, that one moves to `now`, the third slides into its
// place and the queue shrinks to two.
void ContactDispatch::flushDying(std::size_t from) {
    if (from >= events_.size()) return;
    std::vector<ContactEvent> now;
    std::size_t kept = from;
    for (std::size_t i = from; i < events_.size(); ++i) {
        if (dying(events_[i].a) || dying(events_[i].b))
            now.push_back(events_[i]);
        else
            events_[kept++] = events_[i];
    }
    // The queue is settled before anyone is told, since a callback may queue more events. When
    // quiet, the dying events are dropped here too, just not delivered.
    events_.resize(kept);
    if (quiet_) return;
    for (const ContactEvent& ev : now)
        deliver(ev);
}

void ContactDispatch::dispatch() {
    // Index loop: a callback that switches a collider off queues exits, delivered here too.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // A copy, not a reference: a callback that queues an event can make the vector reallocate
        // while this one is still being delivered.
        const ContactEvent ev = events_[i];
        deliver(ev);
    }
    events_.clear();
}

void ContactDispatch::deliver(const ContactEvent& ev) {
    Collider2D* a = ev.a.get();
    Collider2D* b = ev.b.get();
    if (!a || !b) return; // destroyed since: nothing left to name
    // Either body object may be null by now; `tell` then reaches the collider's own object alone.
    SceneObject* bodyA = ev.bodyA.get();
    SceneObject* bodyB = ev.bodyB.get();
    if (ev.trigger) {
        // Makes the callback for one side, bound to the collider on the other. The captured
        // references are good because `tell` runs it before this function returns.
        auto to = [&ev](Collider2D& other) {
            return [&ev, &other](Component& c) {
                switch (ev.phase) {
                case ContactPhase::Enter:
                    c.onTriggerEnter2D(other);
                    break;
                case ContactPhase::Stay:
                    c.onTriggerStay2D(other);
                    break;
                case ContactPhase::Exit:
                    c.onTriggerExit2D(other);
                    break;
                }
            };
        };
        tell(*a, bodyA, to(*b));
        tell(*b, bodyB, to(*a));
        return;
    }
    std::array<ContactPoint2D, Collision2D::kMaxContacts> forA{}, forB{};
    for (int i = 0; i < ev.pointCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The stored normal runs from a to b, and each side must get the one pointing at itself.
        // For a floor as a and a ball as b it is (0, 1): the ball receives that, the floor (0,
        // -1).
        forA[k] = {ev.points[k], -ev.normal};
        forB[k] = {ev.points[k], ev.normal};
    }
    const Collision2D seenByA(*b, *a, ev.relativeVelocity, ev.pointCount, forA);
    // Seen from b the relative velocity turns round as well: (0, -5) for a becomes (0, 5) for b.
    const Collision2D seenByB(*a, *b, -ev.relativeVelocity, ev.pointCount, forB);
    auto to = [&ev](const Collision2D& collision) {
        return [&ev, &collision](Component& c) {
            switch (ev.phase) {
            case ContactPhase::Enter:
                c.onCollisionEnter2D(collision);
                break;
            case ContactPhase::Stay:
                c.onCollisionStay2D(collision);
                break;
            case ContactPhase::Exit:
                c.onCollisionExit2D(collision);
                break;
            }
        };
    };
    tell(*a, bodyA, to(seenByA));
    tell(*b, bodyB, to(seenByB));
}

} // namespace bq
