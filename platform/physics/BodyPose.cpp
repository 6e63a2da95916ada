// A scene object's pose as its body sees it, and the stamp that tells when it may have changed.
#include "platform/physics/BodyPose.hpp"

#include <cmath>

#include <box2d/b2_body.h>

#include "platform/core/SceneObject.hpp"
#include "platform/physics/Box2DBridge.hpp"

namespace bq {

BodyPose worldPose(const SceneObject& o) {
    const Transform& t = o.transform();
    const Vec3 p = o.parent() ? t.position() : t.localPosition();
    return {{p.x, p.y}, t.rotation() * kDegToRad};
}

bool samePose(const b2Body& body, const BodyPose& p) {
    if (!(body.GetPosition() == p.position)) return false;
    return std::fabs(std::remainder(body.GetAngle() - p.angle, 2.0f * b2_pi)) < 1e-6f;
}

std::uint64_t chainStamp(const SceneObject& object) {
    std::uint64_t h = 1469598103934665603ull;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        h = (h ^ o->transform().version()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<std::uintptr_t>(o)) * 1099511628211ull;
    }
    return h;
}

} // namespace bq
