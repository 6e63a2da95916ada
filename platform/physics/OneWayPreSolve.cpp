// The one-way surface's choice per contact, made in Box2D's pre-solve.
#include "platform/physics/OneWayPreSolve.hpp"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/SceneObject.hpp"
#include "platform/physics/Box2DBridge.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/ContactRecord.hpp"
#include "platform/physics/PlatformEffector2D.hpp"

namespace bq {
namespace {

PlatformEffector2D* oneWay(const Collider2D& c) {
    auto* e = c.gameObject().getComponent<PlatformEffector2D>();
    return e && e->isActiveAndEnabled() && e->useOneWay() ? e : nullptr;
}

} // namespace

void preSolveOneWay(b2Contact& contact, ContactRecord& r) {
    if (r.passing) {
        contact.SetEnabled(false); // Box2D re-enables every contact at each update
        return;
    }
    const Collider2D& ca = *colliderOf(contact.GetFixtureA());
    const Collider2D& cb = *colliderOf(contact.GetFixtureB());
    PlatformEffector2D* e = ca.usedByEffector() ? oneWay(ca) : nullptr;
    const bool onA = e != nullptr;
    if (!e && cb.usedByEffector()) e = oneWay(cb);
    if (!e || (r.decided && r.effectorVersion == e->version())) return;
    r.decided = true;
    r.effectorVersion = e->version();

    b2WorldManifold wm;
    contact.GetWorldManifold(&wm);
    const b2Vec2 normal = onA ? wm.normal : -wm.normal; // from the surface towards the other body
    const Vec2 up = e->transform().up().rotated(e->rotationalOffset());
    const b2Body* surface = onA ? contact.GetFixtureA()->GetBody() : contact.GetFixtureB()->GetBody();
    const b2Body* other = onA ? contact.GetFixtureB()->GetBody() : contact.GetFixtureA()->GetBody();
    const b2Vec2 relative = other->GetLinearVelocity() - surface->GetLinearVelocity();
    const float halfArc = 0.5f * std::clamp(e->surfaceArc(), 0.0f, 360.0f) * kDegToRad;
    const bool fromUpSide = b2Dot(normal, toB2(up)) > std::cos(halfArc) + 1e-3f;
    // A body that has sunk past the middle while rising still passes instead of popping out.
    const bool notRising = b2Dot(relative, toB2(up)) <= 0.05f;
    if (!(fromUpSide && notRising)) {
        r.passing = true;
        contact.SetEnabled(false);
    }
}

} // namespace bq
