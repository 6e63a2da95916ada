/*
 * Forwards world queries and gravity to the active physics system, with a neutral answer when none
 * runs, and keeps the layer collision matrix itself. The matrix is a function-local static, so it
 * outlasts any physics system. ignoreLayerCollision bumps its version, which sync compares to know
 * when fixtures must be filtered again.
 */
#include "platform/physics/Physics2D.hpp"

#include <array>

#include "platform/physics/PhysicsSystem.hpp"

namespace bq {
namespace {
struct LayerMatrix {
    std::array<std::uint32_t, Physics2D::kLayerCount> masks;
    std::uint32_t version = 0;
    LayerMatrix() { masks.fill(kAllLayers); }
};

LayerMatrix& matrix() {
    static LayerMatrix m;
    return m;
}

bool validLayer(int layer) { return layer >= 0 && layer < Physics2D::kLayerCount; }
} // namespace

Collider2D* Physics2D::overlapPoint(Vec2 point, std::uint32_t layerMask) {
    const PhysicsSystem* p = PhysicsSystem::active();
    return p ? p->overlapPoint(point, layerMask) : nullptr;
}

std::optional<RaycastHit2D> Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
    const PhysicsSystem* p = PhysicsSystem::active();
    return p ? p->raycast(origin, direction, distance, layerMask) : std::nullopt;
}

void Physics2D::syncTransforms() {
    if (PhysicsSystem* p = PhysicsSystem::active()) p->syncTransforms();
}

Vec2 Physics2D::gravity() {
    const PhysicsSystem* p = PhysicsSystem::active();
    return p ? p->gravity() : Vec2{0.0f, -9.81f};
}

void Physics2D::setGravity(Vec2 gravity) {
    // Without an active system the value is dropped, and gravity() goes on answering (0, -9.81).
    if (PhysicsSystem* p = PhysicsSystem::active()) p->setGravity(gravity);
}

void Physics2D::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!validLayer(layerA) || !validLayer(layerB)) return;
    LayerMatrix& m = matrix();
    const auto a = static_cast<std::size_t>(layerA), b = static_cast<std::size_t>(layerB);
    if (ignore) {
        // Both directions are written to keep the matrix symmetric, because ShouldCollide looks up
        // one side. Ignoring 3 and 5 clears bit 5 of masks[3] and bit 3 of masks[5].
        m.masks[a] &= ~(1u << b);
        m.masks[b] &= ~(1u << a);
    } else {
        m.masks[a] |= 1u << b;
        m.masks[b] |= 1u << a;
    }
    ++m.version;
}

bool Physics2D::getIgnoreLayerCollision(int layerA, int layerB) {
    if (!validLayer(layerA) || !validLayer(layerB)) return false;
    return ((matrix().masks[static_cast<std::size_t>(layerA)] >> layerB) & 1u) == 0;
}

std::uint32_t Physics2D::layerCollisionMask(int layer) {
    return validLayer(layer) ? matrix().masks[static_cast<std::size_t>(layer)] : kAllLayers;
}

std::uint32_t Physics2D::layerMatrixVersion() { return matrix().version; }

} // namespace bq
