#pragma once
// Which fixtures may touch. Box2D's filter bits are ours to use (this filter replaces its own):
// the category holds the layer and the group marks an effector's collider, so callbacks need
// not reach our objects.
#include <box2d/b2_fixture.h>
#include <box2d/b2_world_callbacks.h>

namespace bq {

class Collider2D;

/// Decides pairs by the layer collision matrix of `Physics2D`.
class FixtureFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return collides(*a, *b); }

    [[nodiscard]] static bool collides(const b2Fixture& a, const b2Fixture& b);
    /// The bits for the collider's layer as last read (`Collider2D::layer_`) and its effector mark.
    [[nodiscard]] static b2Filter filterFor(const Collider2D& collider);
    [[nodiscard]] static bool usesEffector(const b2Fixture* f) { return f->GetFilterData().groupIndex == 1; }
};

} // namespace bq
