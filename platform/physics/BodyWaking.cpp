// Waking the bodies a change reaches, which Box2D leaves asleep.
#include "platform/physics/BodyWaking.hpp"

#include <box2d/box2d.h>

namespace bq {

// Walks the body's contact edges and wakes the body at the far end of each. With `only` given,
// both sides of the contact are compared, since the fixture may be either A or B.
void wakeTouching(b2Body& body, const b2Fixture* only) {
    for (b2ContactEdge* ce = body.GetContactList(); ce; ce = ce->next) {
        if (only && ce->contact->GetFixtureA() != only && ce->contact->GetFixtureB() != only) continue;
        // Box2D lists a contact as soon as two broad-phase boxes overlap, so pairs whose outlines
        // have not met are passed over here.
        if (ce->contact->IsTouching()) ce->other->SetAwake(true);
    }
}

void wakeAround(b2Body& body, const b2Fixture* fixture) {
    wakeTouching(body, fixture);
    if (body.GetType() != b2_staticBody) body.SetAwake(true);
}

void wakeOverlapping(const b2World& world, b2Body& body) {
    struct Waker : b2QueryCallback {
        const b2Body* self;
        explicit Waker(const b2Body* s) : self(s) {}
        bool ReportFixture(b2Fixture* f) override {
            b2Body* other = f->GetBody();
            if (other != self && other->GetType() != b2_staticBody && !other->IsAwake()) other->SetAwake(true);
            // True keeps the query going; false would end it at the first fixture found.
            return true;
        }
    } waker(&body);
    // The query compares broad-phase boxes, not outlines, so a sleeper that is merely close may
    // wake too. The body must already have been moved, or the boxes are those of its old place.
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
            world.QueryAABB(&waker, f->GetAABB(i));
}

} // namespace bq
