// The swept test of bullets against the triggers Box2D's continuous collision skips.
#include "platform/physics/SensorSweep.hpp"

#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include "platform/core/SceneObject.hpp"
#include "platform/physics/BodyLinks.hpp"
#include "platform/physics/Box2DBridge.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/ContactDispatch.hpp"
#include "platform/physics/ContactRecord.hpp"
#include "platform/physics/FixtureFilter.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

// Finds triggers that a bullet crossed between its pose before the step and its pose now. For each
// solid collider of an enabled dynamic bullet, a box around both poses gathers sensors, and a time
// of impact test then confirms a real crossing. Pairs that Box2D reports itself are left out. A
// confirmed crossing queues an enter and an exit together, for the dispatch that follows.
void SensorSweep::run() {
    struct SensorQuery final : b2QueryCallback {
        const b2Body* self = nullptr;
        std::vector<b2Fixture*>* hits = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            if (f->IsSensor() && f->GetBody() != self) hits->push_back(f);
            return true;
        }
    };
    for (auto& lp : links_.all()) {
        BodyLink& link = *lp;
        if (!link.rigidbody || !link.rigidbody->isBullet()) continue;
        b2Body& body = *link.body;
        if (body.GetType() != b2_dynamicBody || !body.IsEnabled()) continue;
        // A Box2D sweep follows the centre of mass, not the body's origin, so `sweepStart` must be
        // a world centre as well.
        b2Sweep sweep;
        sweep.localCenter = body.GetLocalCenter();
        sweep.c0 = link.sweepStart;
        sweep.c = body.GetWorldCenter();
        sweep.a0 = link.sweepStartAngle;
        sweep.a = body.GetAngle();
        sweep.alpha0 = 0.0f;
        // Compares squares, so travel under 0.0001 units is skipped, even if the body turned.
        if ((sweep.c - sweep.c0).LengthSquared() < 1e-8f) continue;
        b2Transform start;
        sweep.GetTransform(&start, 0.0f);
        for (Collider2D* c : link.colliders) {
            if (c->isTrigger_ || !c->fixture_) continue;
            const b2Shape* shape = c->fixture_->GetShape();
            b2AABB from, to, swept;
            shape->ComputeAABB(&from, start, 0);
            shape->ComputeAABB(&to, body.GetTransform(), 0);
            // On a diagonal path this box also covers corners the shape did not pass through, so a
            // hit here is just a candidate.
            swept.Combine(from, to);
            sensorHits_.clear();
            SensorQuery q;
            q.self = &body;
            q.hits = &sensorHits_;
            world_.QueryAABB(&q, swept);
            for (b2Fixture* s : sensorHits_) {
                // `QueryAABB` does not consult the contact filter, so the layer matrix is applied
                // here.
                if (!FixtureFilter::collides(*c->fixture_, *s) || touching(*c->fixture_, *s)) continue;
                const b2Body& other = *s->GetBody();
                // Overlapping now: Box2D's own contact reports it on the next step.
                if (b2TestOverlap(shape, 0, s->GetShape(), 0, body.GetTransform(), other.GetTransform())) continue;
                b2TOIInput in;
                in.proxyA.Set(shape, 0);
                in.proxyB.Set(s->GetShape(), 0);
                in.sweepA = sweep;
                in.sweepB.localCenter = other.GetLocalCenter();
                // Equal start and end poses hold the trigger still where the step left it; its own
                // motion is not swept.
                in.sweepB.c0 = in.sweepB.c = other.GetWorldCenter();
                in.sweepB.a0 = in.sweepB.a = other.GetAngle();
                in.sweepB.alpha0 = 0.0f;
                in.tMax = 1.0f;
                b2TOIOutput out;
                b2TimeOfImpact(&out, &in);
                // A shape that already overlapped the trigger at the start gives `e_overlapped`,
                // and one that missed it gives `e_separated`; neither counts as a crossing.
                if (out.state != b2TOIOutput::e_touching) continue;
                ContactRecord r;
                r.a = c;
                r.b = colliderOf(s);
                r.bodyA = link.object;
                r.bodyB = linkOf(&other)->object;
                r.trigger = true;
                dispatch_.queue(ContactPhase::Enter, r, nullptr);
                dispatch_.queue(ContactPhase::Exit, r, nullptr);
            }
        }
    }
}

bool SensorSweep::touching(const b2Fixture& a, const b2Fixture& b) {
    for (const b2ContactEdge* ce = a.GetBody()->GetContactList(); ce; ce = ce->next) {
        const b2Contact& c = *ce->contact;
        // Box2D decides which fixture is A, so both orders are tried. A contact also exists while
        // just the bounding boxes overlap, hence the `IsTouching` check.
        if (((c.GetFixtureA() == &a && c.GetFixtureB() == &b) || (c.GetFixtureA() == &b && c.GetFixtureB() == &a)) &&
            c.IsTouching())
            return true;
    }
    return false;
}

} // namespace bq
