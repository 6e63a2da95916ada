// The fixed step: the order in which the world's parts run around `b2World::Step`.
#include "platform/physics/PhysicsWorld.hpp"

#include <box2d/box2d.h>

namespace bq {
namespace {
// Runs one fixed step in a strict order. Moved transforms enter the bodies first, then starting
// poses are recorded and requested moves set up, and Box2D steps. Afterwards poses are written
// back, bullets swept and contacts collected, and dispatch comes last because delivery can run
// component code.
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
} // namespace

PhysicsWorld::PhysicsWorld() {
    world.SetContactListener(&recorder);
    world.SetContactFilter(&filter);
}

// Members are destroyed after this, so contacts ended during that teardown no longer reach the
// recorder.
PhysicsWorld::~PhysicsWorld() { world.SetContactListener(nullptr); }

void PhysicsWorld::step(float dt) {
    transforms.sync();
    for (auto& lp : links.all()) {
        BodyLink& link = *lp;
        if (!link.rigidbody) continue;
        b2Body& body = *link.body;
        link.prevPosition = link.currPosition = body.GetPosition();
        link.prevAngle = link.currAngle = body.GetAngle();
        link.sweepStart = body.GetWorldCenter();
        link.sweepStartAngle = body.GetAngle();
        if (link.moving) {
            if (body.GetType() == b2_kinematicBody) {
                link.velocityBeforeMove = body.GetLinearVelocity();
                // Covers the distance in exactly one step: 0.1 units at a `dt` of 0.02 gives a
                // velocity of 5. `moving` stays set so the loop after the step can restore the old
                // velocity.
                body.SetLinearVelocity((1.0f / dt) * (link.moveTarget - body.GetPosition()));
            } else {
                body.SetTransform(link.moveTarget, body.GetAngle());
                // `SetTransform` does not wake a sleeping body.
                body.SetAwake(true);
                link.moving = false;
            }
        }
    }
    world.Step(dt, kVelocityIterations, kPositionIterations);
    ++steps;
    for (auto& lp : links.all())
        if (lp->moving) {
            // Box2D caps a step's travel (2 units): a long move still arrives.
            b2Body& body = *lp->body;
            if ((body.GetPosition() - lp->moveTarget).LengthSquared() > 1e-10f)
                body.SetTransform(lp->moveTarget, body.GetAngle());
            body.SetLinearVelocity(lp->velocityBeforeMove);
            lp->moving = false;
        }
    transforms.writeBack();
    sensorSweep.run();
    recorder.collectEnterStay();
    dispatch.dispatch();
}

} // namespace bq
