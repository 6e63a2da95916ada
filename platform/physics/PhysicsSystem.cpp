// The physics system as the engine drives it and the components reach it; the work is done by
// the parts of its `PhysicsWorld`.
#include "platform/physics/PhysicsSystem.hpp"

#include <box2d/box2d.h>

#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/BodyWaking.hpp"
#include "platform/physics/Box2DBridge.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/ColliderFixtures.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/PlatformEffector2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {
namespace {
// Hands the engine's hooks and the components' requests to the parts of one `PhysicsWorld`, adding
// little beyond null checks and the order of calls. Steps and render interpolation arrive through
// separate hooks. Contact dispatch is set quiet when a scene starts unloading or the system shuts
// down, and a loaded scene lifts that. Removing a collider or a body also flushes the contact
// events tied to the removal, before the call returns.
PhysicsSystem* g_active = nullptr;
} // namespace

PhysicsSystem::PhysicsSystem(Engine&) : impl_(std::make_unique<PhysicsWorld>()) {
    // The first system made becomes the active one, and a later one does not replace it.
    if (!g_active) g_active = this;
}

PhysicsSystem::~PhysicsSystem() {
    // Destroying a system that is not the active one leaves the pointer alone; after the active
    // one goes, `active` gives null until another is constructed.
    if (g_active == this) g_active = nullptr;
}

PhysicsSystem* PhysicsSystem::active() { return g_active; }

void PhysicsSystem::fixedStep(float dt) { impl_->step(dt); }
void PhysicsSystem::afterLateUpdate() { impl_->transforms.interpolate(); }

SceneObject* PhysicsSystem::pick(float x, float y) const {
    // Takes every layer and triggers too, and yields the object that holds the collider, which may
    // be a child of the body's object.
    Collider2D* c = impl_->queries.overlapPoint({x, y}, kAllLayers);
    return c ? &c->gameObject() : nullptr;
}

void PhysicsSystem::report(nlohmann::json& out) const {
    out["physics"] = {{"bodies", impl_->links.all().size()}, {"steps", impl_->steps}};
}

Collider2D* PhysicsSystem::overlapPoint(Vec2 point, std::uint32_t layerMask) const {
    return impl_->queries.overlapPoint(point, layerMask);
}

bool PhysicsSystem::overlapPoint(const Collider2D& collider, Vec2 point) const {
    return PhysicsQueries::overlapPoint(collider, point);
}

int PhysicsSystem::overlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                                   std::span<Collider2D*> results) const {
    return impl_->queries.overlapCollider(collider, filter, results);
}

std::optional<RaycastHit2D> PhysicsSystem::raycast(Vec2 origin, Vec2 direction, float distance,
                                                   std::uint32_t layerMask) const {
    return impl_->queries.raycast(origin, direction, distance, layerMask);
}

void PhysicsSystem::syncTransforms() { impl_->transforms.sync(); }
Vec2 PhysicsSystem::gravity() const { return toVec(impl_->world.GetGravity()); }
void PhysicsSystem::setGravity(Vec2 gravity) { impl_->world.SetGravity(toB2(gravity)); }
int PhysicsSystem::bodyCount() const { return static_cast<int>(impl_->links.all().size()); }
b2World& PhysicsSystem::world() { return impl_->world; }

void PhysicsSystem::sceneUnloading(Scene&) { impl_->dispatch.setQuiet(true); }
void PhysicsSystem::sceneLoaded(Scene&) { impl_->dispatch.setQuiet(false); }
void PhysicsSystem::shutdown() { impl_->dispatch.setQuiet(true); }

void PhysicsSystem::attach(Collider2D& collider) { impl_->links.attach(collider); }

void PhysicsSystem::detach(Collider2D& collider) {
    // The mark has to be read before the detach, since ending contacts can queue events. It
    // separates what was already waiting from what this removal adds.
    const std::size_t mark = impl_->dispatch.pending();
    impl_->links.detach(collider);
    impl_->dispatch.flushDying(mark);
}

void PhysicsSystem::refit(Collider2D& collider) { ColliderFixtures::refit(collider); }
void PhysicsSystem::rebuild(Collider2D& collider) { ColliderFixtures::rebuild(collider); }

void PhysicsSystem::addBody(Rigidbody2D& rb) { impl_->links.addBody(rb); }

void PhysicsSystem::removeBody(Rigidbody2D& rb) {
    // A body without a link has nothing to remove, so nothing is flushed either.
    if (!rb.link_) return;
    const std::size_t mark = impl_->dispatch.pending();
    impl_->links.removeBody(rb);
    impl_->dispatch.flushDying(mark);
}

void PhysicsSystem::wakeNeighbours(Rigidbody2D& rb) {
    if (rb.link_) wakeTouching(*rb.link_->body, nullptr);
}

void PhysicsSystem::usedByEffectorChanged(Collider2D& collider) {
    // The effector mark travels in the fixture's group index, where the contact callbacks read it.
    // `SetFilterData` also makes Box2D filter the fixture's existing contacts again.
    if (collider.fixture_) collider.fixture_->SetFilterData(FixtureFilter::filterFor(collider));
}

void PhysicsSystem::effectorChanged(PlatformEffector2D& effector) {
    // Only this object's own components are searched, matching the pre-solve, which looks for the
    // effector on the collider's own object.
    for (const auto& comp : effector.gameObject().components()) {
        auto* c = dynamic_cast<Collider2D*>(comp.get());
        if (!c || !c->fixture_) continue;
        // Pre-solve does not run for contacts between sleeping bodies, so a body resting on the
        // surface would keep its old decision until something woke it.
        wakeAround(*c->fixture_->GetBody(), c->fixture_);
    }
}

BQ_SYSTEM(PhysicsSystem, 200);

} // namespace bq
