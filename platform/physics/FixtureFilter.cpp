// Which fixtures may touch, by layer, and which of them a one-way effector decides.
#include "platform/physics/FixtureFilter.hpp"

#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"

namespace bq {

bool FixtureFilter::collides(const b2Fixture& a, const b2Fixture& b) {
    const int la = a.GetFilterData().categoryBits, lb = b.GetFilterData().categoryBits;
    return ((Physics2D::layerCollisionMask(la) >> lb) & 1u) != 0;
}

b2Filter FixtureFilter::filterFor(const Collider2D& c) {
    b2Filter f;
    f.categoryBits = static_cast<uint16>(c.layer_);
    f.maskBits = 0xffff;
    f.groupIndex = c.usedByEffector_ ? 1 : 0;
    return f;
}

} // namespace bq
