/*
 * Stores the one-way settings of an effector and announces each change. The setters, enabling and
 * disabling end in changed(), which raises the version and then hands the effector to the active
 * physics system, if there is one.
 */
#include "platform/physics/PlatformEffector2D.hpp"

#include "platform/core/Registry.hpp"
#include "platform/physics/AuthoredSetter.hpp"
#include "platform/physics/PhysicsSystem.hpp"

namespace bq {

void PlatformEffector2D::onEnable() { changed(); }
void PlatformEffector2D::onDisable() { changed(); }

void PlatformEffector2D::setUseOneWay(bool use) {
    useOneWay_ = use;
    changed();
}

void PlatformEffector2D::setSurfaceArc(float degrees) {
    surfaceArc_ = degrees;
    changed();
}

void PlatformEffector2D::setRotationalOffset(float degrees) {
    // An equal offset returns before the version moves, so rewriting the same angle does not
    // reopen held contacts.
    if (rotationalOffset_ == degrees) return;
    rotationalOffset_ = degrees;
    changed();
}

void PlatformEffector2D::changed() {
    ++version_;
    // Resting bodies sleep, and sleeping contacts are never decided again: wake them.
    if (PhysicsSystem* p = PhysicsSystem::active()) p->effectorChanged(*this);
}

BQ_COMPONENT(PlatformEffector2D) {
    type.field("useOneWay", authoredSetter(&PlatformEffector2D::setUseOneWay))
        .field("surfaceArc", authoredSetter(&PlatformEffector2D::setSurfaceArc))
        .field("rotationalOffset", authoredSetter(&PlatformEffector2D::setRotationalOffset));
}

} // namespace bq
