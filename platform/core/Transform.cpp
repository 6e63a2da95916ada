/*
 * Computes the world and drawing poses of scene objects by walking up the owner's parents on each
 * call. No world value is cached, so a parent's change shows at once in its children. Points go
 * through 2D affine matrices, while z, rotation and scale are summed or multiplied separately. The
 * render functions follow the same chain but let a pose given for the current frame take over.
 * Changes to local values go through touch(), which raises the change counters; setRenderPose
 * leaves them alone.
 */
#include "platform/core/Transform.hpp"

#include <cmath>

#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"

namespace bq {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270.
    return d < 0 ? d + 360.0f : d;
}
} // namespace

Transform::Affine Transform::localMatrix() const {
    const float r = localEuler_.z * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {c * localScale_.x, s * localScale_.x, -s * localScale_.y,
            c * localScale_.y, localPosition_.x,  localPosition_.y};
}

Transform::Affine Transform::worldMatrix() const {
    Affine m = localMatrix();
    for (const SceneObject* p = owner_.parent(); p; p = p->parent()) {
        const Affine q = p->transform().localMatrix();
        // The parent's matrix stands on the left, so its scale and rotation also act on the
        // child's offset: under a parent at x 10 with scale 2, a child at local x 3 lands at 16.
        m = {q.a * m.a + q.c * m.b, q.b * m.a + q.d * m.b,          q.a * m.c + q.c * m.d,
             q.b * m.c + q.d * m.d, q.a * m.tx + q.c * m.ty + q.tx, q.b * m.tx + q.d * m.ty + q.ty};
    }
    return m;
}

Vec3 Transform::position() const {
    const Affine m = worldMatrix();
    // Depth is a plain sum up the chain, untouched by parent scale or rotation; setPosition relies
    // on this when it subtracts the parent's z.
    float z = localPosition_.z;
    for (const SceneObject* p = owner_.parent(); p; p = p->parent())
        z += p->transform().localPosition_.z;
    return {m.tx, m.ty, z};
}

void Transform::setPosition(Vec3 world) {
    const SceneObject* p = owner_.parent();
    if (!p) {
        setLocalPosition(world);
        return;
    }
    const Vec2 local = p->transform().inverseTransformPoint(world.xy());
    setLocalPosition({local.x, local.y, world.z - p->transform().position().z});
}

float Transform::rotation() const {
    float r = localEuler_.z;
    for (const SceneObject* p = owner_.parent(); p; p = p->parent())
        r += p->transform().localEuler_.z;
    return wrapDegrees(r);
}

void Transform::setRotation(float worldDegrees) {
    const SceneObject* p = owner_.parent();
    const float parentRot = p ? p->transform().rotation() : 0.0f;
    // The stored angle is not wrapped: asking for 30 under a parent at 90 stores -60, and
    // rotation() adds them back to 30.
    localEuler_.z = worldDegrees - parentRot;
    touch();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* p = owner_.parent(); p; p = p->parent()) {
        const Vec3 q = p->transform().localScale_;
        s = {s.x * q.x, s.y * q.y, s.z * q.z};
    }
    return s;
}

Vec2 Transform::transformPoint(Vec2 local) const {
    const Affine m = worldMatrix();
    return {m.a * local.x + m.c * local.y + m.tx, m.b * local.x + m.d * local.y + m.ty};
}

Vec2 Transform::inverseTransformPoint(Vec2 world) const {
    const Affine m = worldMatrix();
    const float det = m.a * m.d - m.b * m.c;
    // A scale of 0 on x or y anywhere up the chain makes the matrix impossible to invert, so a
    // default Vec2 is returned instead of dividing by zero.
    if (std::fabs(det) < 1e-12f) return {};
    const float x = world.x - m.tx, y = world.y - m.ty;
    return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
}

Vec2 Transform::transformDirection(Vec2 local) const { return local.rotated(rotation()); }

void Transform::setRenderPose(Vec2 worldPosition, float worldDegrees, std::int64_t frame) {
    renderPos_ = worldPosition;
    renderRot_ = worldDegrees;
    renderFrame_ = frame;
}

// A render pose expires by itself once the frame count moves on, so nobody has to clear it.
bool Transform::hasRenderPose() const { return renderFrame_ == Time::frameCount(); }

Transform::Affine Transform::renderMatrix() const {
    if (hasRenderPose()) {
        // The render pose replaces this object's world position and rotation; scale stays.
        const Vec3 s = lossyScale();
        const float r = renderRot_ * kDegToRad;
        const float c = std::cos(r), sn = std::sin(r);
        return {c * s.x, sn * s.x, -sn * s.y, c * s.y, renderPos_.x, renderPos_.y};
    }
    const SceneObject* p = owner_.parent();
    if (!p) return localMatrix();
    // Recursing through renderMatrix rather than worldMatrix lets children without a pose of their
    // own follow a parent that has one.
    const Affine q = p->transform().renderMatrix();
    const Affine m = localMatrix();
    return {q.a * m.a + q.c * m.b, q.b * m.a + q.d * m.b,          q.a * m.c + q.c * m.d,
            q.b * m.c + q.d * m.d, q.a * m.tx + q.c * m.ty + q.tx, q.b * m.tx + q.d * m.ty + q.ty};
}

Vec2 Transform::renderPoint(Vec2 local) const {
    const Affine m = renderMatrix();
    return {m.a * local.x + m.c * local.y + m.tx, m.b * local.x + m.d * local.y + m.ty};
}

Vec3 Transform::renderPosition() const {
    const Vec2 p = renderPoint({0, 0});
    return {p.x, p.y, position().z};
}

float Transform::renderRotation() const {
    if (hasRenderPose()) return renderRot_;
    const SceneObject* p = owner_.parent();
    return (p ? p->transform().renderRotation() : 0.0f) + localEuler_.z;
}

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return owner_.childCount(); }

Transform* Transform::child(int index) const {
    SceneObject* c = owner_.child(index);
    return c ? &c->transform() : nullptr;
}

// Each path part is matched against direct children only, and the first child of that name wins,
// with no going back to try a later one of the same name.
Transform* Transform::find(const std::string& path) const {
    const SceneObject* at = &owner_;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const SceneObject* next = nullptr;
        for (const SceneObject* ch : at->children())
            if (ch->name() == part) {
                next = ch;
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at && at != &owner_ ? &const_cast<SceneObject*>(at)->transform() : nullptr;
}

} // namespace bq
