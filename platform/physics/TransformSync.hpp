#pragma once
// Between the scene's transforms and the bodies: moved objects pushed into their bodies before
// a step, simulated poses written back after it, and drawn in between.
#include <cstdint>
#include <vector>

class b2World;

namespace bq {

class BodyLinks;
class Collider2D;
class SceneObject;
struct BodyLink;

class TransformSync {
public:
    TransformSync(const b2World& world, BodyLinks& links);

    /// Moved transforms into their bodies (waking them); colliders whose outline, layer or body
    /// changed are refiltered, refitted or moved to their new body.
    void sync();
    /// Dynamic and kinematic poses back into their objects, children first.
    void writeBack();
    /// A render pose for every interpolated body, between its last two steps.
    void interpolate();

private:
    void push(BodyLink& link);
    /// Whether a body lies below the object (it would move with it unseen by its own link).
    static bool carriesBodies(const SceneObject& o);

    const b2World& world_;
    BodyLinks& links_;
    std::vector<Collider2D*> reattach_; // scratch, kept to avoid allocating each step
    std::uint32_t matrixVersion_ = 0;
    std::uint64_t agreedAt_ = ~std::uint64_t{0}; // Transform::changes() when bodies and objects last agreed
};

} // namespace bq
