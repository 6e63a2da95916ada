/*
 * Runs the scene's colliders and rigidbodies in a Box2D world and reports their contacts as
 * component callbacks. A fixed step pushes moved transforms into the bodies, steps the world,
 * writes poses back, then turns tracked contacts into queued events and delivers them. The contact
 * listener calls no components itself, so their code runs outside Box2D's step and may create or
 * destroy bodies. Stamps of the transform chain show when an object has moved since it last agreed
 * with its body. After the late update, interpolate sets render poses between the last two steps.
 */
#include "platform/physics/PhysicsSystem.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/BodyLink.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/physics/PlatformEffector2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {
namespace {

constexpr float kDegToRad = b2_pi / 180.0f;
constexpr float kRadToDeg = 180.0f / b2_pi;
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

PhysicsSystem* g_active = nullptr;

/// Changes whenever the object or any parent moves or the chain of parents changes.
/// Only compared for equality, so pointers in it do not make runs differ.
std::uint64_t chainStamp(const SceneObject& object) {
    std::uint64_t h = 1469598103934665603ull;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        h = (h ^ o->transform().version()) * 1099511628211ull;
        // The address counts too: moving under another parent that has the same version number
        // must still change the stamp.
        h = (h ^ reinterpret_cast<std::uintptr_t>(o)) * 1099511628211ull;
    }
    return h;
}

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 toVec(b2Vec2 v) { return {v.x, v.y}; }

Collider2D* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
BodyLink* linkOf(const b2Body* b) { return reinterpret_cast<BodyLink*>(const_cast<b2Body*>(b)->GetUserData().pointer); }

struct Pose {
    b2Vec2 position;
    float angle; // radians
};

// A root's local position is its world position. The angle goes from the scene's degrees to
// Box2D's radians.
Pose worldPose(const SceneObject& o) {
    const Transform& t = o.transform();
    const Vec3 p = o.parent() ? t.position() : t.localPosition();
    return {{p.x, p.y}, t.rotation() * kDegToRad};
}

// The position must match exactly, the angle only up to whole turns: Box2D's angle keeps counting,
// so a body at 2 pi + 0.1 still agrees with an object at 0.1. Without the remainder, push would
// take a spun body for a moved one.
bool samePose(const b2Body& body, const Pose& p) {
    if (!(body.GetPosition() == p.position)) return false;
    return std::fabs(std::remainder(body.GetAngle() - p.angle, 2.0f * b2_pi)) < 1e-6f;
}

/// Our outline as a Box2D shape; degenerate boxes become thin ones Box2D accepts.
const b2Shape* fit(const ColliderShape& s, b2PolygonShape& polygon, b2CircleShape& circle) {
    // The result points to one of the two shapes passed in, so the caller must keep them alive
    // while using it.
    if (s.kind == ColliderShape::Kind::Circle) {
        circle.m_p = toB2(s.points[0]);
        circle.m_radius = std::max(s.radius, b2_linearSlop);
        return &circle;
    }
    const b2Vec2 p0 = toB2(s.points[0]), ex = toB2(s.points[1]) - p0, ey = toB2(s.points[3]) - p0;
    const float w = ex.Length(), h = ey.Length();
    // A box with a side under two slops is rebuilt around its centre with half-extents of at least
    // one slop. With Box2D's usual slop of 0.005, a 1 by 0.004 box gets half-extents 0.5 and
    // 0.005.
    if (w < 2.0f * b2_linearSlop || h < 2.0f * b2_linearSlop) {
        const b2Vec2 centre = p0 + 0.5f * (ex + ey);
        const float angle = w > 0 ? std::atan2(ex.y, ex.x) : 0.0f;
        polygon.SetAsBox(std::max(0.5f * w, b2_linearSlop), std::max(0.5f * h, b2_linearSlop), centre, angle);
        return &polygon;
    }
    b2Vec2 pts[4];
    for (int i = 0; i < 4; ++i)
        pts[i] = toB2(s.points[static_cast<std::size_t>(i)]);
    // Set computes the convex hull, so the clockwise corners of a mirrored object come out in the
    // order Box2D wants.
    polygon.Set(pts, 4);
    return &polygon;
}

enum class Phase { Enter, Stay, Exit };

/// One contact as we track it between Box2D's begin and end.
struct ContactRecord {
    // Usable only while the record is in contacts: EndContact removes the record before Box2D
    // frees the contact. Null in the records sweepBullets makes up.
    b2Contact* contact = nullptr;
    Handle<Collider2D> a, b;
    Handle<SceneObject> bodyA, bodyB; // the bodies' objects, told as well when they differ
    bool trigger = false;
    bool entered = false; // the enter has been queued
    bool passing = false; // a one-way surface let it through, for the rest of its life
    bool decided = false;
    std::uint32_t effectorVersion = 0;
    b2Vec2 velocityA{0, 0}, velocityB{0, 0}; // as it began
};

// A queued callback, complete in itself: it copies what it needs from the record, because the
// contact and its record may be gone when deliver runs. The handles let deliver notice colliders
// destroyed in the meantime.
struct ContactEvent {
    Phase phase = Phase::Enter;
    bool trigger = false;
    Handle<Collider2D> a, b;
    Handle<SceneObject> bodyA, bodyB;
    Vec2 relativeVelocity; // a's minus b's
    int pointCount = 0;
    std::array<Vec2, Collision2D::kMaxContacts> points{};
    Vec2 normal; // from a towards b
};

template <class Fn> void forEachLiveComponent(SceneObject& object, Fn&& fn) {
    if (object.isDestroying()) return;
    // Index loop: a callback may add components.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        // Asked as the loop reaches the component, so one that an earlier callback switched off is
        // skipped.
        if (c->isActiveAndEnabled()) fn(*c);
    }
}

} // namespace

/// The Box2D world, our records of its contacts and the queue of callbacks.
struct PhysicsWorld final : b2ContactListener, b2ContactFilter {
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<std::unique_ptr<BodyLink>> bodies;
    std::vector<ContactRecord> contacts; // order follows Box2D's, so runs repeat
    using ContactIndex = std::unordered_map<const b2Contact*, std::size_t>;
    ContactIndex contactIndex;
    std::vector<ContactIndex::node_type> spareIndexNodes; // ended contacts' entries, so a new one allocates nothing
    std::vector<ContactEvent> events;
    std::vector<Collider2D*> reattach;  // scratch, kept to avoid allocating each step
    static constexpr std::size_t kSpareLinks = 64;
    std::vector<std::unique_ptr<BodyLink>> spareLinks; // dropped, for the next bodies
    std::vector<b2Fixture*> sensorHits; // scratch
    std::uint32_t serial = 0;
    std::uint32_t matrixVersion = 0;
    std::uint64_t agreedAt = ~std::uint64_t{0}; // Transform::changes() when bodies and objects last agreed
    std::int64_t steps = 0;
    bool quiet = false; // a scene is being torn down: nobody is told

    PhysicsWorld() {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        matrixVersion = Physics2D::layerMatrixVersion();
    }

    ~PhysicsWorld() override {
        world.SetContactListener(nullptr);
        // Components outlive nothing here normally; if they do, they must not reach a dead world.
        for (auto& link : bodies) {
            if (link->rigidbody) link->rigidbody->link_ = nullptr;
            for (Collider2D* c : link->colliders) {
                c->fixture_ = nullptr;
                // A null link_ makes ~Collider2D and the setters leave physics alone.
                c->link_ = nullptr;
            }
        }
    }

    // --- Box2D callbacks: record and queue only ---

    // Box2D's filter bits are ours to use (this filter replaces its own): the category holds the
    // layer and the group marks an effector's collider, so callbacks need not reach our objects.
    static b2Filter filterFor(const Collider2D& c) {
        b2Filter f;
        // The layer's number, not a flag: 32 layers would need 32 bits and the category has 16.
        // ShouldCollide reads the number back.
        f.categoryBits = static_cast<uint16>(c.layer_);
        f.maskBits = 0xffff;
        f.groupIndex = c.usedByEffector_ ? 1 : 0;
        return f;
    }
    static bool usesEffector(const b2Fixture* f) { return f->GetFilterData().groupIndex == 1; }

    // The layer matrix alone decides here. One lookup is enough because the matrix is symmetric:
    // layers 2 and 5 collide when bit 5 of mask 2 is set. Box2D asks when a pair's boxes first
    // meet and again after SetFilterData; sweepBullets asks too.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const int la = fa->GetFilterData().categoryBits, lb = fb->GetFilterData().categoryBits;
        return ((Physics2D::layerCollisionMask(la) >> lb) & 1u) != 0;
    }

    // Only records the contact. The enter is queued by collectEnterStay after the step, or by
    // EndContact if the contact is over before then. That gives PreSolve time to let the contact
    // through, in which case no enter is sent.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        ContactRecord r;
        r.contact = contact;
        r.a = colliderOf(fa);
        r.b = colliderOf(fb);
        r.bodyA = linkOf(fa->GetBody())->object;
        r.bodyB = linkOf(fb->GetBody())->object;
        r.trigger = fa->IsSensor() || fb->IsSensor();
        // Kept from before the solver answers the impact, so the enter event can report how fast
        // the two met.
        r.velocityA = fa->GetBody()->GetLinearVelocity();
        r.velocityB = fb->GetBody()->GetLinearVelocity();
        if (spareIndexNodes.empty()) {
            contactIndex[contact] = contacts.size();
        } else {
            ContactIndex::node_type node = std::move(spareIndexNodes.back());
            spareIndexNodes.pop_back();
            node.key() = contact;
            node.mapped() = contacts.size();
            contactIndex.insert(std::move(node));
        }
        contacts.push_back(r);
    }

    // Called during the step and also from within DestroyBody and DestroyFixture, which is how
    // switching a collider off produces exits. A contact that was let through without having
    // entered ends in silence.
    void EndContact(b2Contact* contact) override {
        auto it = contactIndex.find(contact);
        if (it == contactIndex.end()) return;
        const std::size_t index = it->second;
        const ContactRecord r = contacts[index];
        if (r.entered) {
            queue(Phase::Exit, r, nullptr);
        } else if (!r.passing) {
            // Began and ended within one step: still a visit.
            queue(Phase::Enter, r, nullptr);
            queue(Phase::Exit, r, nullptr);
        }
        spareIndexNodes.push_back(contactIndex.extract(it));
        // The last record fills the gap, and its map entry must follow. With 5 records, ending
        // index 1 moves record 4 to 1; without the update, later lookups of that contact would
        // reach past the list.
        if (index + 1 != contacts.size()) {
            contacts[index] = contacts.back();
            contactIndex[contacts[index].contact] = index;
        }
        contacts.pop_back();
    }

    // Box2D calls this when it updates a touching contact without sensors, before solving it. Here
    // a one-way surface either holds the other body or lets it through. Letting through is final
    // until the contact ends, so a body is not pushed out while it is still inside the platform.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        if (!usesEffector(contact->GetFixtureA()) && !usesEffector(contact->GetFixtureB())) return;
        Collider2D* ca = colliderOf(contact->GetFixtureA());
        Collider2D* cb = colliderOf(contact->GetFixtureB());
        auto it = contactIndex.find(contact);
        if (it == contactIndex.end()) return;
        ContactRecord& r = contacts[it->second];
        if (r.passing) {
            contact->SetEnabled(false); // Box2D re-enables every contact at each update
            return;
        }
        // Collider A's effector wins when both sides have one; onA then tells which way the
        // manifold's normal must be turned.
        PlatformEffector2D* e = ca->usedByEffector_ ? oneWay(*ca) : nullptr;
        const bool onA = e != nullptr;
        if (!e && cb->usedByEffector_) e = oneWay(*cb);
        // Same effector version, same verdict: a body already held is not judged again when it
        // later starts to move up.
        if (!e || (r.decided && r.effectorVersion == e->version())) return;
        r.decided = true;
        r.effectorVersion = e->version();

        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        const b2Vec2 normal = onA ? wm.normal : -wm.normal; // from the surface towards the other body
        const Vec2 up = e->transform().up().rotated(e->rotationalOffset());
        const b2Body* surface = onA ? contact->GetFixtureA()->GetBody() : contact->GetFixtureB()->GetBody();
        const b2Body* other = onA ? contact->GetFixtureB()->GetBody() : contact->GetFixtureA()->GetBody();
        // Measured against the surface: on a platform rising at 2, a body rising at 1 is coming
        // down on it at 1.
        const b2Vec2 relative = other->GetLinearVelocity() - surface->GetLinearVelocity();
        // The arc is split evenly around up. 180 degrees gives a half arc of 90 and a cosine of 0,
        // so the normal must lean up by more than 0.001 and a flat side does not hold. An arc of
        // 90 needs a dot product above about 0.708.
        const float halfArc = 0.5f * std::clamp(e->surfaceArc(), 0.0f, 360.0f) * kDegToRad;
        const bool fromUpSide = b2Dot(normal, toB2(up)) > std::cos(halfArc) + 1e-3f;
        // A body that has sunk past the middle while rising still passes instead of popping out.
        const bool notRising = b2Dot(relative, toB2(up)) <= 0.05f;
        if (!(fromUpSide && notRising)) {
            r.passing = true;
            contact->SetEnabled(false);
        }
    }

    static PlatformEffector2D* oneWay(const Collider2D& c) {
        auto* e = c.gameObject().getComponent<PlatformEffector2D>();
        return e && e->isActiveAndEnabled() && e->useOneWay() ? e : nullptr;
    }

    // contact is null for exits and for visits already over; such events carry no points or
    // normal. An enter uses the velocities stored when the contact began, a stay the current ones.
    void queue(Phase phase, const ContactRecord& r, b2Contact* contact) {
        ContactEvent ev;
        ev.phase = phase;
        ev.trigger = r.trigger;
        ev.a = r.a;
        ev.b = r.b;
        ev.bodyA = r.bodyA;
        ev.bodyB = r.bodyB;
        if (phase == Phase::Enter) ev.relativeVelocity = toVec(r.velocityA - r.velocityB);
        if (contact && phase != Phase::Exit) {
            if (phase == Phase::Stay)
                ev.relativeVelocity = toVec(contact->GetFixtureA()->GetBody()->GetLinearVelocity() -
                                            contact->GetFixtureB()->GetBody()->GetLinearVelocity());
            if (!r.trigger && contact->IsTouching()) {
                b2WorldManifold wm;
                contact->GetWorldManifold(&wm);
                ev.pointCount = std::min(contact->GetManifold()->pointCount, int32(Collision2D::kMaxContacts));
                for (int i = 0; i < ev.pointCount; ++i)
                    ev.points[static_cast<std::size_t>(i)] = toVec(wm.points[i]);
                ev.normal = toVec(wm.normal);
            }
        }
        events.push_back(ev);
    }

    // --- bodies and fixtures ---

    BodyLink& newLink(SceneObject& object, Rigidbody2D* rigidbody, b2BodyDef def) {
        // A dropped link is taken again, its collider list's room kept: switching a collider off
        // and on (a cloud, a landing) then allocates nothing.
        std::unique_ptr<BodyLink> link;
        if (spareLinks.empty()) {
            link = std::make_unique<BodyLink>();
        } else {
            link = std::move(spareLinks.back());
            spareLinks.pop_back();
            std::vector<Collider2D*> room = std::move(link->colliders);
            room.clear();
            *link = BodyLink{};
            link->colliders = std::move(room);
        }
        link->object = &object;
        link->rigidbody = rigidbody;
        // linkOf gets this pointer back from Box2D. It stays valid while bodies grows or is
        // reordered, because the list holds unique_ptrs and not the links themselves.
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(link.get());
        link->body = world.CreateBody(&def);
        link->stamp = chainStamp(object);
        link->prevPosition = link->currPosition = def.position;
        link->prevAngle = link->currAngle = def.angle;
        link->slot = bodies.size();
        bodies.push_back(std::move(link));
        return *bodies.back();
    }

    // The colliders and the rigidbody must have let go of the link before this: it goes to the
    // spares or is freed, so the reference must not be used afterwards. Neighbours are woken
    // before DestroyBody, which takes away the contact list they are found through.
    void dropLink(BodyLink& link) {
        wakeTouching(*link.body, nullptr);
        world.DestroyBody(link.body); // ends its contacts: exits are queued
        const std::size_t slot = link.slot;
        spareLinks.reserve(kSpareLinks); // once
        if (spareLinks.size() < kSpareLinks) spareLinks.push_back(std::move(bodies[slot]));
        if (slot + 1 != bodies.size()) {
            // This changes the order of bodies, so a loop over bodies must not drop links.
            bodies[slot] = std::move(bodies.back());
            bodies[slot]->slot = slot;
        }
        bodies.pop_back();
    }

    /// Box2D leaves bodies asleep when what they rest on changes; wake them.
    static void wakeTouching(b2Body& body, const b2Fixture* only) {
        for (b2ContactEdge* ce = body.GetContactList(); ce; ce = ce->next) {
            if (only && ce->contact->GetFixtureA() != only && ce->contact->GetFixtureB() != only) continue;
            if (ce->contact->IsTouching()) ce->other->SetAwake(true);
        }
    }

    /// A static body moved onto a sleeping one (a walker's trigger onto a resting ball) makes a
    /// contact that Box2D never updates, so it would never touch: wake what it now overlaps.
    void wakeOverlapping(b2Body& body) {
        struct Waker : b2QueryCallback {
            const b2Body* self;
            explicit Waker(const b2Body* s) : self(s) {}
            bool ReportFixture(b2Fixture* f) override {
                b2Body* other = f->GetBody();
                if (other != self && other->GetType() != b2_staticBody && !other->IsAwake()) other->SetAwake(true);
                return true;
            }
        } waker(&body);
        // The broad-phase boxes serve as the test. They are a little larger than the shapes, so a
        // sleeper that is merely close may be woken as well.
        for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
                world.QueryAABB(&waker, f->GetAABB(i));
    }

    // Starts at the object itself. A Rigidbody2D without link_ is passed over, which is why
    // addBody sets link_ before it gathers colliders and removeBody clears it before it attaches
    // the orphans again.
    static Rigidbody2D* nearestBody(const SceneObject& object) {
        for (const SceneObject* o = &object; o; o = o->parent())
            for (const auto& c : o->components())
                if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->link_) return rb;
        return nullptr;
    }

    // Needs link_ set and no fixture in place; callers run applyMass afterwards when there is a
    // rigidbody. The outline is taken in the frame of the link's object, not the collider's: for a
    // collider on a child at local (2, 0) under an unscaled body, the points lie around (2, 0).
    void buildFixture(Collider2D& c) {
        BodyLink& link = *c.link_;
        const Pose frame = worldPose(*link.object);
        const ColliderShape s = c.shapeIn(toVec(frame.position), frame.angle);
        b2PolygonShape polygon;
        b2CircleShape circle;
        b2FixtureDef def;
        def.shape = fit(s, polygon, circle);
        def.density = c.isTrigger_ ? 0.0f : 1.0f; // triggers add no mass
        def.friction = c.friction_;
        def.restitution = c.bounciness_;
        def.isSensor = c.isTrigger_;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        c.layer_ = c.gameObject().layer();
        def.filter = filterFor(c); // before CreateFixture: the contact filter reads it
        c.fixture_ = link.body->CreateFixture(&def);
        c.built_ = s;
        c.stamp_ = chainStamp(c.gameObject());
        if (link.body->GetType() != b2_staticBody) link.body->SetAwake(true);
    }

    // Waking comes before destroying, while the fixture's contacts still tell who touches it.
    // link_ stays set, so rebuild can make a new fixture on the same body.
    void destroyFixture(Collider2D& c) {
        if (!c.fixture_) return;
        b2Body& body = *c.fixture_->GetBody();
        wakeTouching(body, c.fixture_);
        if (body.GetType() != b2_staticBody) body.SetAwake(true);
        body.DestroyFixture(c.fixture_); // ends its contacts: exits are queued
        c.fixture_ = nullptr;
    }

    // Does nothing for a collider already attached. Otherwise it joins the nearest linked body on
    // or above its object, or gets a static body at its own object's pose.
    void attach(Collider2D& c) {
        if (c.link_) return;
        Rigidbody2D* rb = nearestBody(c.gameObject());
        BodyLink* link = rb ? rb->link_ : nullptr;
        if (!link) {
            b2BodyDef def;
            def.type = b2_staticBody;
            const Pose p = worldPose(c.gameObject());
            def.position = p.position;
            def.angle = p.angle;
            link = &newLink(c.gameObject(), nullptr, def);
        }
        c.link_ = link;
        link->colliders.push_back(&c);
        c.serial_ = ++serial;
        buildFixture(c);
        if (rb) rb->applyMass();
    }

    void detach(Collider2D& c) {
        BodyLink* link = c.link_;
        if (!link) return;
        destroyFixture(c);
        std::erase(link->colliders, &c);
        c.link_ = nullptr;
        // A link without a rigidbody was made for this one collider, so it goes too. A rigidbody's
        // link stays, even with no colliders left.
        if (!link->rigidbody)
            dropLink(*link);
        else
            link->rigidbody->applyMass();
    }

    /// Fits the fixture to the collider's outline in place, so its contacts go on.
    void refreshShape(Collider2D& c) {
        BodyLink& link = *c.link_;
        const Pose frame = worldPose(*link.object);
        const ColliderShape s = c.shapeIn(toVec(frame.position), frame.angle);
        // Outlines are compared in the body's frame, so a collider that moved rigidly with its
        // body comes out equal, unless rounding differs, and stops here.
        if (s == c.built_) return;
        b2Body& body = *link.body;
        if (!hasContacts(body, *c.fixture_)) {
            // Nothing to keep going: a new fixture also gets a snug broad-phase box, which an
            // outline changed in place would not when it shrinks.
            body.DestroyFixture(c.fixture_);
            c.fixture_ = nullptr;
            buildFixture(c);
            if (link.rigidbody) link.rigidbody->applyMass();
            return;
        }
        c.built_ = s;
        // The fixture's own shape is overwritten between steps. The casts below hold because
        // BoxCollider2D gives only boxes and CircleCollider2D only circles, so the kind does not
        // change during a collider's life.
        b2Shape* shape = c.fixture_->GetShape();
        if (s.kind == ColliderShape::Kind::Circle) {
            b2PolygonShape unused;
            fit(s, unused, *static_cast<b2CircleShape*>(shape));
        } else {
            b2CircleShape unused;
            fit(s, *static_cast<b2PolygonShape*>(shape), unused);
        }
        body.SetTransform(body.GetPosition(), body.GetAngle()); // refreshes the broad-phase boxes
        wakeTouching(body, c.fixture_);
        if (body.GetType() != b2_staticBody) body.SetAwake(true);
        if (link.rigidbody) link.rigidbody->applyMass();
    }

    // Carries the object's pose to the body, the opposite of writeBack. Equal poses skip
    // SetTransform and the waking, so a stamp that changed without a new pose does not disturb
    // sleepers.
    void push(BodyLink& link) {
        const Pose p = worldPose(*link.object);
        b2Body& body = *link.body;
        if (!samePose(body, p)) {
            wakeTouching(body, nullptr);
            body.SetTransform(p.position, p.angle);
            if (body.GetType() != b2_staticBody)
                body.SetAwake(true); // SetTransform does not wake
            else
                wakeOverlapping(body);
        }
        // A moved body jumps: nothing to draw in between.
        link.prevPosition = link.currPosition = body.GetPosition();
        link.prevAngle = link.currAngle = body.GetAngle();
    }

    /// Moved transforms into their bodies; colliders whose outline or body changed are refitted.
    void sync() {
        const std::uint32_t mv = Physics2D::layerMatrixVersion();
        const bool refilterAll = mv != matrixVersion;
        matrixVersion = mv;
        // Nothing moved since bodies and objects last agreed: static scenery costs nothing.
        if (!refilterAll && Transform::changes() == agreedAt) return;
        for (auto& lp : bodies) {
            BodyLink& link = *lp;
            const std::uint64_t st = chainStamp(*link.object);
            // writeBack stores fresh stamps, so a body moved by the simulation matches here and is
            // not pushed again.
            if (st == link.stamp) continue;
            link.stamp = st;
            push(link);
            link.shapesDirty = true;
        }
        // Colliders are gathered first and moved after the loop: detach and attach change
        // link.colliders and bodies, which the loop is walking.
        reattach.clear();
        for (auto& lp : bodies) {
            BodyLink& link = *lp;
            for (Collider2D* c : link.colliders) {
                const int layer = c->gameObject().layer();
                if (layer != c->layer_ || refilterAll) {
                    c->layer_ = layer;
                    c->fixture_->SetFilterData(filterFor(*c)); // refilters its contacts
                    b2Body& body = *link.body;
                    wakeTouching(body, c->fixture_); // what rested on it may fall now, and it too
                    if (body.GetType() != b2_staticBody) body.SetAwake(true);
                }
                // A collider on the body's own object moves with it: only a move of the object matters.
                if (!link.shapesDirty && &c->gameObject() == link.object) continue;
                const std::uint64_t st = chainStamp(c->gameObject());
                if (st == c->stamp_ && !link.shapesDirty) continue;
                c->stamp_ = st;
                if (nearestBody(c->gameObject()) != link.rigidbody)
                    reattach.push_back(c); // re-parented
                else
                    refreshShape(*c);
            }
            link.shapesDirty = false;
        }
        for (Collider2D* c : reattach) {
            detach(*c);
            attach(*c);
        }
        agreedAt = Transform::changes();
    }

    /// Whether a body lies below the object (it would move with it unseen by its own link).
    static bool carriesBodies(const SceneObject& o) {
        for (const SceneObject* ch : o.children())
            if (ch->getComponent<Rigidbody2D>() || carriesBodies(*ch)) return true;
        return false;
    }

    void writeBack() {
        // What physics moves itself it stamps as agreed; anything else keeps the next sync looking.
        bool agreed = Transform::changes() == agreedAt;
        // Children first: a parent written after its child carries it, as the hierarchy says.
        for (int pass = 0; pass < 2; ++pass) {
            for (auto& lp : bodies) {
                BodyLink& link = *lp;
                if (!link.rigidbody || link.body->GetType() == b2_staticBody) continue;
                const bool child = link.object->parent() != nullptr;
                if (child != (pass == 0)) continue;
                const b2Vec2 p = link.body->GetPosition();
                const float a = link.body->GetAngle();
                link.currPosition = p;
                link.currAngle = a;
                // A body that did not move leaves its transform untouched, so its stamp stays
                // equal and the next sync has nothing to do for it.
                if (p == link.prevPosition && a == link.prevAngle) continue;
                Transform& t = link.object->transform();
                const float z = child ? t.position().z : t.localPosition().z;
                t.setPosition({p.x, p.y, z});
                if (a != link.prevAngle) t.setRotation(a * kRadToDeg);
                // Without new stamps interpolate would take this write for a move by the game and
                // draw no pose in between, and the next sync would treat the object as moved.
                link.stamp = chainStamp(*link.object);
                for (Collider2D* c : link.colliders)
                    c->stamp_ = chainStamp(c->gameObject());
                // Writing this object also moved the bodies below it, so their links no longer
                // agree. Leaving agreedAt as it was makes the next sync look and push them.
                if (agreed && carriesBodies(*link.object)) agreed = false;
            }
        }
        if (agreed) agreedAt = Transform::changes();
    }

    /// Box2D's continuous collision skips sensors: a bullet that crossed a thin trigger within
    /// one step, and does not touch it now, still visits it.
    void sweepBullets() {
        struct SensorQuery final : b2QueryCallback {
            const b2Body* self = nullptr;
            std::vector<b2Fixture*>* hits = nullptr;
            bool ReportFixture(b2Fixture* f) override {
                if (f->IsSensor() && f->GetBody() != self) hits->push_back(f);
                return true;
            }
        };
        for (auto& lp : bodies) {
            BodyLink& link = *lp;
            if (!link.rigidbody || !link.rigidbody->bullet_) continue;
            b2Body& body = *link.body;
            if (body.GetType() != b2_dynamicBody || !body.IsEnabled()) continue;
            // The path from the centre of mass before the step to the one now, in the form the
            // time-of-impact test takes: c0 and a0 are the start, c and a the end.
            b2Sweep sweep;
            sweep.localCenter = body.GetLocalCenter();
            sweep.c0 = link.sweepStart;
            sweep.c = body.GetWorldCenter();
            sweep.a0 = link.sweepStartAngle;
            sweep.a = body.GetAngle();
            sweep.alpha0 = 0.0f;
            if ((sweep.c - sweep.c0).LengthSquared() < 1e-8f) continue;
            b2Transform start;
            sweep.GetTransform(&start, 0.0f);
            for (Collider2D* c : link.colliders) {
                if (c->isTrigger_ || !c->fixture_) continue;
                const b2Shape* shape = c->fixture_->GetShape();
                b2AABB from, to, swept;
                shape->ComputeAABB(&from, start, 0);
                shape->ComputeAABB(&to, body.GetTransform(), 0);
                // The box around both outlines only picks candidates; the time-of-impact test
                // below decides.
                swept.Combine(from, to);
                sensorHits.clear();
                SensorQuery q;
                q.self = &body;
                q.hits = &sensorHits;
                world.QueryAABB(&q, swept);
                for (b2Fixture* s : sensorHits) {
                    if (!ShouldCollide(c->fixture_, s) || touching(*c->fixture_, *s)) continue;
                    const b2Body& other = *s->GetBody();
                    // Overlapping now: Box2D's own contact reports it on the next step.
                    if (b2TestOverlap(shape, 0, s->GetShape(), 0, body.GetTransform(), other.GetTransform())) continue;
                    b2TOIInput in;
                    in.proxyA.Set(shape, 0);
                    in.proxyB.Set(s->GetShape(), 0);
                    in.sweepA = sweep;
                    in.sweepB.localCenter = other.GetLocalCenter();
                    // The sensor is taken as standing where it is now for the whole path, with
                    // equal start and end poses.
                    in.sweepB.c0 = in.sweepB.c = other.GetWorldCenter();
                    in.sweepB.a0 = in.sweepB.a = other.GetAngle();
                    in.sweepB.alpha0 = 0.0f;
                    in.tMax = 1.0f;
                    b2TOIOutput out;
                    b2TimeOfImpact(&out, &in);
                    if (out.state != b2TOIOutput::e_touching) continue;
                    // This record is not stored in contacts: the enter and the exit go out in the
                    // same dispatch, and nothing is left to track.
                    ContactRecord r;
                    r.a = c;
                    r.b = colliderOf(s);
                    r.bodyA = link.object;
                    r.bodyB = linkOf(&other)->object;
                    r.trigger = true;
                    queue(Phase::Enter, r, nullptr);
                    queue(Phase::Exit, r, nullptr);
                }
            }
        }
    }

    static bool hasContacts(const b2Body& body, const b2Fixture& f) {
        for (const b2ContactEdge* ce = body.GetContactList(); ce; ce = ce->next)
            if (ce->contact->GetFixtureA() == &f || ce->contact->GetFixtureB() == &f) return true;
        return false;
    }

    static bool touching(const b2Fixture& a, const b2Fixture& b) {
        for (const b2ContactEdge* ce = a.GetBody()->GetContactList(); ce; ce = ce->next) {
            const b2Contact& c = *ce->contact;
            if (((c.GetFixtureA() == &a && c.GetFixtureB() == &b) ||
                 (c.GetFixtureA() == &b && c.GetFixtureB() == &a)) &&
                c.IsTouching())
                return true;
        }
        return false;
    }

    // Runs once after the world step over the contacts still open. A contact seen here for the
    // first time gives an enter with its points; later passes give stays, so one pass does not
    // send both for the same contact.
    void collectEnterStay() {
        for (ContactRecord& r : contacts) {
            if (r.passing) {
                if (r.entered) { // a held body was let through: it has left the surface
                    queue(Phase::Exit, r, nullptr);
                    // Clearing it keeps EndContact from queuing a second exit.
                    r.entered = false;
                }
                continue;
            }
            if (!r.entered) {
                r.entered = true;
                queue(Phase::Enter, r, r.contact);
            } else if (r.contact->GetFixtureA()->GetBody()->IsAwake() ||
                       r.contact->GetFixtureB()->GetBody()->IsAwake() || r.contact->GetFixtureA()->IsSensor() ||
                       r.contact->GetFixtureB()->IsSensor()) {
                // Box2D does not update a contact between sleeping bodies, so a resting collision is
                // not staying; a body asleep inside a trigger still is (a hazard keeps hurting).
                queue(Phase::Stay, r, r.contact);
            }
        }
    }

    // An empty handle does not count as dying: there is no collider left to hand over, and deliver
    // drops such events.
    static bool dying(const Handle<Collider2D>& h) {
        const Collider2D* c = h.get();
        return c && (c->isDestroying() || c->gameObject().isDestroying());
    }

    /// Exits queued since `from` that name a collider being destroyed are told now, while it
    /// still exists; by the next step there would be nothing to hand the other side.
    void flushDying(std::size_t from) {
        if (from >= events.size()) return;
        // Picked-out events are delivered from this separate list once the queue is settled, since
        // a callback may queue more. The rest close up in order: from dying, x, dying only x
        // stays. With quiet set, the picked events are dropped.
        std::vector<ContactEvent> now;
        std::size_t kept = from;
        for (std::size_t i = from; i < events.size(); ++i) {
            if (dying(events[i].a) || dying(events[i].b))
                now.push_back(events[i]);
            else
                events[kept++] = events[i];
        }
        events.resize(kept);
        if (quiet) return;
        for (const ContactEvent& ev : now)
            deliver(ev);
    }

    void dispatch() {
        // Index loop: a callback that switches a collider off queues exits, delivered here too.
        for (std::size_t i = 0; i < events.size(); ++i) {
            // A copy: a callback that switches colliders off can make events grow and move its
            // storage, which would leave a reference dangling.
            const ContactEvent ev = events[i];
            deliver(ev);
        }
        events.clear();
    }

    // The collider's own object hears first, then its body's object; when both are the same object
    // it hears once.
    static void tell(Collider2D& c, SceneObject* bodyObject, const auto& fn) {
        SceneObject& own = c.gameObject();
        forEachLiveComponent(own, fn);
        if (bodyObject && bodyObject != &own) forEachLiveComponent(*bodyObject, fn);
    }

    static void deliver(const ContactEvent& ev) {
        Collider2D* a = ev.a.get();
        Collider2D* b = ev.b.get();
        if (!a || !b) return; // destroyed since: nothing left to name
        SceneObject* bodyA = ev.bodyA.get();
        SceneObject* bodyB = ev.bodyB.get();
        if (ev.trigger) {
            auto to = [&ev](Collider2D& other) {
                return [&ev, &other](Component& c) {
                    switch (ev.phase) {
                    case Phase::Enter:
                        c.onTriggerEnter2D(other);
                        break;
                    case Phase::Stay:
                        c.onTriggerStay2D(other);
                        break;
                    case Phase::Exit:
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
            // The event's normal runs from a to b, and a receiver wants it pointing at itself. For
            // ball a on floor b the normal is (0, -1), so the ball gets (0, 1) and the floor (0,
            // -1).
            forA[k] = {ev.points[k], -ev.normal};
            forB[k] = {ev.points[k], ev.normal};
        }
        const Collision2D seenByA(*b, *a, ev.relativeVelocity, ev.pointCount, forA);
        // The velocity flips for b: if a moves at (3, 0) into a resting b, a reads (3, 0) and b
        // reads (-3, 0).
        const Collision2D seenByB(*a, *b, -ev.relativeVelocity, ev.pointCount, forB);
        auto to = [&ev](const Collision2D& collision) {
            return [&ev, &collision](Component& c) {
                switch (ev.phase) {
                case Phase::Enter:
                    c.onCollisionEnter2D(collision);
                    break;
                case Phase::Stay:
                    c.onCollisionStay2D(collision);
                    break;
                case Phase::Exit:
                    c.onCollisionExit2D(collision);
                    break;
                }
            };
        };
        tell(*a, bodyA, to(seenByA));
        tell(*b, bodyB, to(seenByB));
    }

    // The order matters. Objects are pushed in before Box2D moves the bodies, and poses are
    // written back before the callbacks run, so callbacks read the new transforms. dispatch comes
    // last because callbacks may attach or detach colliders, which would upset the loops over
    // bodies and contacts.
    void step(float dt) {
        sync();
        for (auto& lp : bodies) {
            BodyLink& link = *lp;
            if (!link.rigidbody) continue;
            b2Body& body = *link.body;
            link.prevPosition = link.currPosition = body.GetPosition();
            link.prevAngle = link.currAngle = body.GetAngle();
            // The centre of mass, not the origin: Box2D sweeps a body about it, and sweepBullets
            // retraces that path.
            link.sweepStart = body.GetWorldCenter();
            link.sweepStartAngle = body.GetAngle();
            if (link.moving) {
                if (body.GetType() == b2_kinematicBody) {
                    link.velocityBeforeMove = body.GetLinearVelocity();
                    // A kinematic body is driven to its target by velocity, so it pushes what it
                    // meets on the way. With dt 0.02 and a target 0.1 away the speed is 5.
                    body.SetLinearVelocity((1.0f / dt) * (link.moveTarget - body.GetPosition()));
                } else {
                    // Other types are placed at the target before the step and simulated from
                    // there with the velocity they have.
                    body.SetTransform(link.moveTarget, body.GetAngle());
                    body.SetAwake(true);
                    link.moving = false;
                }
            }
        }
        world.Step(dt, kVelocityIterations, kPositionIterations);
        ++steps;
        for (auto& lp : bodies)
            if (lp->moving) {
                // Box2D caps a step's travel (2 units): a long move still arrives.
                b2Body& body = *lp->body;
                if ((body.GetPosition() - lp->moveTarget).LengthSquared() > 1e-10f)
                    body.SetTransform(lp->moveTarget, body.GetAngle());
                // Without this a kinematic body would keep the travel velocity and coast past its
                // target in the next step.
                body.SetLinearVelocity(lp->velocityBeforeMove);
                lp->moving = false;
            }
        writeBack();
        sweepBullets();
        collectEnterStay();
        dispatch();
    }

    void interpolate() {
        // The share of a fixed step that has built up since the last one: 0.005 s left over with a
        // step of 0.02 gives 0.25, a pose a quarter of the way from prev to curr.
        const float alpha =
            std::clamp(static_cast<float>(Time::clock().accumulator / Time::kFixedDeltaTime), 0.0f, 1.0f);
        const std::int64_t frame = Time::frameCount();
        for (auto& lp : bodies) {
            BodyLink& link = *lp;
            if (!link.rigidbody || !link.rigidbody->interpolate_) continue;
            if (link.prevPosition == link.currPosition && link.prevAngle == link.currAngle) continue;
            if (chainStamp(*link.object) != link.stamp) continue; // game code placed it since the step
            const b2Vec2 p = link.prevPosition + alpha * (link.currPosition - link.prevPosition);
            // Plain blending works because Box2D does not wrap its angle: 6.2 to 6.4 radians goes
            // on through the full turn instead of back around.
            const float a = link.prevAngle + alpha * (link.currAngle - link.prevAngle);
            link.object->transform().setRenderPose(toVec(p), a * kRadToDeg, frame);
        }
    }

    // --- queries ---

    Collider2D* overlapPoint(Vec2 point, std::uint32_t layerMask) {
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
                // Box2D reports fixtures in the order of its tree, so each hit is compared with
                // the best so far instead of stopping at the first.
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
        world.QueryAABB(&q, box);
        return q.best;
    }

    int overlapCollider(const Collider2D& self, const ContactFilter2D& filter, std::span<Collider2D*> results) {
        // Needed because ReportFixture writes a result before it looks whether the buffer is full.
        if (results.empty()) return 0;
        b2PolygonShape polygon;
        b2CircleShape circle;
        // A frame at zero leaves the outline in world coordinates, hence the identity transform in
        // the overlap test.
        const b2Shape* shape = fit(self.shapeIn({0, 0}, 0), polygon, circle);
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
                // False ends the query once the buffer is full: with two slots, the second hit
                // stops it.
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
        world.QueryAABB(&q, box);
        return static_cast<int>(q.count);
    }

    std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
        const Vec2 d = direction.normalized();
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
                return fr; // keep only nearer hits
            }
        } q;
        q.mask = layerMask;
        world.RayCast(&q, toB2(origin), toB2(origin + d * distance));
        if (!q.hit.collider) return std::nullopt;
        // The ray ends distance away along a unit direction, so a fraction of 0.25 with a distance
        // of 8 is a hit at 2.
        q.hit.distance = q.fraction * distance;
        return q.hit;
    }
};

PhysicsSystem::PhysicsSystem(Engine&) : impl_(std::make_unique<PhysicsWorld>()) {
    // The first system made becomes the active one; another made while it lives does not replace
    // it.
    if (!g_active) g_active = this;
}

PhysicsSystem::~PhysicsSystem() {
    // Members are destroyed after this body, so active() already gives null while impl_ and its
    // world are torn down.
    if (g_active == this) g_active = nullptr;
}

PhysicsSystem* PhysicsSystem::active() { return g_active; }

void PhysicsSystem::fixedStep(float dt) { impl_->step(dt); }
void PhysicsSystem::afterLateUpdate() { impl_->interpolate(); }

SceneObject* PhysicsSystem::pick(float x, float y) const {
    Collider2D* c = impl_->overlapPoint({x, y}, kAllLayers);
    return c ? &c->gameObject() : nullptr;
}

void PhysicsSystem::report(nlohmann::json& out) const {
    out["physics"] = {{"bodies", impl_->bodies.size()}, {"steps", impl_->steps}};
}

Collider2D* PhysicsSystem::overlapPoint(Vec2 point, std::uint32_t layerMask) const {
    return impl_->overlapPoint(point, layerMask);
}

// Tests the fixture's shape, not the transform, so the answer is as of the last step or sync. A
// collider without a fixture contains no point.
bool PhysicsSystem::overlapPoint(const Collider2D& collider, Vec2 point) const {
    return collider.fixture_ && collider.fixture_->TestPoint(toB2(point));
}

int PhysicsSystem::overlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                                   std::span<Collider2D*> results) const {
    return impl_->overlapCollider(collider, filter, results);
}

std::optional<RaycastHit2D> PhysicsSystem::raycast(Vec2 origin, Vec2 direction, float distance,
                                                   std::uint32_t layerMask) const {
    return impl_->raycast(origin, direction, distance, layerMask);
}

void PhysicsSystem::syncTransforms() { impl_->sync(); }
Vec2 PhysicsSystem::gravity() const { return toVec(impl_->world.GetGravity()); }
void PhysicsSystem::setGravity(Vec2 gravity) { impl_->world.SetGravity(toB2(gravity)); }
int PhysicsSystem::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
b2World& PhysicsSystem::world() { return impl_->world; }

// While quiet is set, flushDying drops the exits of dying colliders instead of delivering them.
// sceneLoaded clears it again; shutdown leaves it set.
void PhysicsSystem::sceneUnloading(Scene&) { impl_->quiet = true; }
void PhysicsSystem::sceneLoaded(Scene&) { impl_->quiet = false; }
void PhysicsSystem::shutdown() { impl_->quiet = true; }

void PhysicsSystem::attach(Collider2D& collider) { impl_->attach(collider); }

// The exits this call queues lie from mark on, so flushDying looks at those and leaves earlier
// events in their place.
void PhysicsSystem::detach(Collider2D& collider) {
    const std::size_t mark = impl_->events.size();
    impl_->detach(collider);
    impl_->flushDying(mark);
}

void PhysicsSystem::refit(Collider2D& collider) {
    if (!collider.fixture_) return;
    // Friction and bounciness are set before refreshShape, which returns early when the outline is
    // unchanged, as it is after setFriction or setBounciness.
    collider.fixture_->SetFriction(collider.friction_);
    collider.fixture_->SetRestitution(collider.bounciness_);
    impl_->refreshShape(collider);
}

// Changing the trigger flag needs fresh contacts. The old ones end with exits of the kind they
// were recorded as, and new ones begin in a later step with enters of the new kind. link_ stays,
// so the collider keeps its body.
void PhysicsSystem::rebuild(Collider2D& collider) {
    if (!collider.link_) return;
    impl_->destroyFixture(collider);
    impl_->buildFixture(collider);
    if (Rigidbody2D* rb = collider.link_->rigidbody) rb->applyMass();
}

void PhysicsSystem::addBody(Rigidbody2D& rb) {
    if (rb.link_) return;
    SceneObject& object = rb.gameObject();
    const Pose p = worldPose(object);
    b2BodyDef def;
    def.type = toB2(rb.bodyType_);
    def.position = p.position;
    def.angle = p.angle;
    def.linearVelocity = toB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    def.linearDamping = rb.linearDrag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.bullet = rb.bullet_;
    def.fixedRotation = rb.freezeRotation_;
    def.enabled = rb.simulated_;
    BodyLink& link = impl_->newLink(object, &rb, def);
    // Set before the search below, because nearestBody only finds bodies that have a link.
    rb.link_ = &link;
    // Colliders below that had joined a body further up, or had their own, join this one.
    std::vector<Collider2D*> below;
    // This also finds colliders under nested bodies; the nearestBody test leaves those where they
    // are.
    object.getComponentsInChildren<Collider2D>(below);
    for (Collider2D* c : below)
        if (c->link_ && c->link_ != &link && PhysicsWorld::nearestBody(c->gameObject()) == &rb) {
            impl_->detach(*c);
            impl_->attach(*c);
        }
    rb.applyMass();
}

void PhysicsSystem::removeBody(Rigidbody2D& rb) {
    BodyLink* link = rb.link_;
    if (!link) return;
    const std::size_t mark = impl_->events.size();
    rb.velocity_ = toVec(link->body->GetLinearVelocity()); // kept for when it is made again
    rb.angularVelocity_ = link->body->GetAngularVelocity() * kRadToDeg;
    // A copy, because the link's own list is cleared below and the dropped link may be reused by
    // newLink when the orphans are attached again.
    const std::vector<Collider2D*> orphans = link->colliders;
    for (Collider2D* c : orphans) {
        // DestroyBody would free the fixtures as well, but would leave each fixture_ pointing at
        // freed memory.
        impl_->destroyFixture(*c);
        c->link_ = nullptr;
    }
    link->colliders.clear();
    rb.link_ = nullptr;
    impl_->dropLink(*link);
    // Colliders that stay on join the next body up, or get their own.
    for (Collider2D* c : orphans)
        if (c->isActiveAndEnabled() && c->gameObject().activeInHierarchy() && !c->gameObject().isDestroying())
            impl_->attach(*c);
    impl_->flushDying(mark);
}

void PhysicsSystem::wakeNeighbours(Rigidbody2D& rb) {
    if (rb.link_) PhysicsWorld::wakeTouching(*rb.link_->body, nullptr);
}

// PreSolve reads the effector mark from the filter data, so the fixture needs the new value there.
// Its contacts go on unless the layer matrix now forbids them.
void PhysicsSystem::usedByEffectorChanged(Collider2D& collider) {
    if (collider.fixture_) collider.fixture_->SetFilterData(PhysicsWorld::filterFor(collider));
}

// Box2D does not update contacts between sleeping bodies, so PreSolve would not judge them under
// the effector's new version. Waking what touches its colliders makes it look again in the next
// step.
void PhysicsSystem::effectorChanged(PlatformEffector2D& effector) {
    for (const auto& comp : effector.gameObject().components()) {
        auto* c = dynamic_cast<Collider2D*>(comp.get());
        if (!c || !c->fixture_) continue;
        b2Body& body = *c->fixture_->GetBody();
        PhysicsWorld::wakeTouching(body, c->fixture_);
        if (body.GetType() != b2_staticBody) body.SetAwake(true);
    }
}

BQ_SYSTEM(PhysicsSystem, 200);

} // namespace bq
