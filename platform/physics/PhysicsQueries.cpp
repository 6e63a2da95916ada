// Point, overlap and ray queries against the world as last simulated.
#include "platform/physics/PhysicsQueries.hpp"

#include <box2d/box2d.h>

#include "platform/core/SceneObject.hpp"
#include "platform/physics/BodyLink.hpp"
#include "platform/physics/Box2DBridge.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/ShapeFitting.hpp"

namespace bq {

// Answers point, overlap and ray questions by letting Box2D's broad phase propose fixtures and
// having a local callback choose among them. The world queries drop fixtures whose layer bit is
// missing from the mask, and map the rest to colliders through `colliderOf`. They read body poses
// as they stand, so a moved transform counts once it has been pushed into its body.
Collider2D* PhysicsQueries::overlapPoint(Vec2 point, std::uint32_t layerMask) const {
    struct Query final : b2QueryCallback {
        b2Vec2 p;
        std::uint32_t mask = 0;
        Collider2D* best = nullptr;
        float bestZ = 0;
        bool ReportFixture(b2Fixture* f) override {
            if (!f->TestPoint(p)) return true;
            Collider2D* c = colliderOf(f);
            if (((mask >> c->layer_) & 1u) == 0) return true;
            const float z = c->transform().position().z;
            // Box2D reports fixtures in no useful order, so every candidate is compared. With
            // serial 4 at z 0, serial 7 at z 0 and serial 2 at z -1, serial 2 wins; without it,
            // serial 7 does.
            if (!best || z < bestZ || (z == bestZ && c->serial_ > best->serial_)) {
                best = c;
                bestZ = z;
            }
            return true;
        }
    } q;
    q.p = toB2(point);
    q.mask = layerMask;
    b2AABB box;
    box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
    world_.QueryAABB(&q, box);
    return q.best;
}

bool PhysicsQueries::overlapPoint(const Collider2D& collider, Vec2 point) {
    // Asks the fixture directly, with no layer mask; a collider without a fixture contains no
    // point.
    return collider.fixture_ && collider.fixture_->TestPoint(toB2(point));
}

int PhysicsQueries::overlapCollider(const Collider2D& self, const ContactFilter2D& filter,
                                    std::span<Collider2D*> results) const {
    // The callback writes a result before it checks for room, so an empty span must not get that
    // far.
    if (results.empty()) return 0;
    b2PolygonShape polygon;
    b2CircleShape circle;
    // The outline is taken about the origin without rotation, which is why the overlap test pairs
    // it with an identity transform. The returned pointer refers to `polygon` or `circle`, so both
    // must outlive the query.
    const b2Shape* shape = fitShape(self.shapeIn({0, 0}, 0), polygon, circle);
    struct Query final : b2QueryCallback {
        const Collider2D* self = nullptr;
        const b2Body* selfBody = nullptr;
        const b2Shape* shape = nullptr;
        b2Transform identity;
        ContactFilter2D filter;
        std::span<Collider2D*> results;
        std::size_t count = 0;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = colliderOf(f);
            if (c == self || f->GetBody() == selfBody) return true;
            if (f->IsSensor() && !filter.useTriggers) return true;
            if (((filter.layerMask >> c->layer_) & 1u) == 0) return true;
            if (!b2TestOverlap(shape, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) return true;
            results[count++] = c;
            // False ends the query: with room for two, the second hit stops it. Which colliders
            // fill a short span depends on the tree's order.
            return count < results.size();
        }
    } q;
    q.self = &self;
    q.selfBody = self.link_ ? self.link_->body : nullptr;
    q.shape = shape;
    q.identity.SetIdentity();
    q.filter = filter;
    q.results = results;
    b2AABB box;
    shape->ComputeAABB(&box, q.identity, 0);
    world_.QueryAABB(&q, box);
    return static_cast<int>(q.count);
}

std::optional<RaycastHit2D> PhysicsQueries::raycast(Vec2 origin, Vec2 direction, float distance,
                                                    std::uint32_t layerMask) const {
    const Vec2 d = direction.normalized();
    // Box2D needs a ray of non-zero length.
    if (distance <= 0 || d.sqrLength() == 0) return std::nullopt;
    struct Query final : b2RayCastCallback {
        std::uint32_t mask = 0;
        RaycastHit2D hit;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fr) override {
            Collider2D* c = colliderOf(f);
            if (((mask >> c->layer_) & 1u) == 0) return -1; // ignore, go on
            hit.collider = c;
            hit.point = toVec(point);
            hit.normal = toVec(normal);
            fraction = fr;
            // Returning the fraction clips the ray there, so the last hit stored is the nearest.
            // Hits at 0.6 and then 0.25 of a 10 unit ray leave a distance of 2.5.
            return fr; // keep only nearer hits
        }
    } q;
    q.mask = layerMask;
    world_.RayCast(&q, toB2(origin), toB2(origin + d * distance));
    if (!q.hit.collider) return std::nullopt;
    q.hit.distance = q.fraction * distance;
    return q.hit;
}

} // namespace bq
