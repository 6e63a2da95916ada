#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Vec3.hpp"

namespace bq {

class SceneObject;

/// Position, rotation and scale of a scene object relative to its parent.
/// The world is 2D: rotation that matters is about z (degrees, counter-clockwise);
/// z of a position is kept for draw depth and the camera's distance.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    [[nodiscard]] Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) {
        localEuler_ = e;
        touch();
    }
    [[nodiscard]] Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }

    /// World position (through every parent).
    [[nodiscard]] Vec3 position() const;
    void setPosition(Vec3 world);
    /// World rotation about z, degrees in [0, 360).
    [[nodiscard]] float rotation() const;
    void setRotation(float worldDegrees);
    [[nodiscard]] Vec3 eulerAngles() const { return {0, 0, rotation()}; }
    /// World scale, the product of the scales up the chain.
    [[nodiscard]] Vec3 lossyScale() const;

    [[nodiscard]] Vec2 transformPoint(Vec2 local) const;
    [[nodiscard]] Vec2 inverseTransformPoint(Vec2 world) const;
    [[nodiscard]] Vec2 transformDirection(Vec2 local) const; // rotation only
    [[nodiscard]] Vec2 right() const { return transformDirection({1, 0}); }
    [[nodiscard]] Vec2 up() const { return transformDirection({0, 1}); }

    void translate(Vec3 delta) { setPosition(position() + delta); }
    void rotate(float degrees) {
        localEuler_.z += degrees;
        touch();
    }

    [[nodiscard]] SceneObject& gameObject() const { return owner_; }
    [[nodiscard]] Transform* parent() const;
    [[nodiscard]] int childCount() const;
    /// The child at `index`, or nullptr when there is none (an authored index may be wrong).
    [[nodiscard]] Transform* child(int index) const;
    /// A descendant by a slash-separated path of names ("Strijela/Arrow"), or nullptr.
    [[nodiscard]] Transform* find(const std::string& path) const;

    /// Where to draw this frame: physics may place a moving body between its last two steps so
    /// motion looks smooth at any display rate. Game code always sees the stepped pose.
    void setRenderPose(Vec2 worldPosition, float worldDegrees, std::int64_t frame);
    [[nodiscard]] Vec2 renderPoint(Vec2 local) const; // a local point, drawn where it appears
    [[nodiscard]] Vec3 renderPosition() const;
    [[nodiscard]] float renderRotation() const; // degrees

    /// Bumped whenever this transform's local values change; physics compares world poses itself.
    [[nodiscard]] std::uint32_t version() const { return version_; }
    /// Bumped by every change of any transform, parent or layer: while it stands still, nothing
    /// in any scene has moved, so physics has nothing to push.
    [[nodiscard]] static std::uint64_t changes() { return changes_; }
    static void noteChange() { ++changes_; }

private:
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0; // x' = a x + c y + tx, y' = b x + d y + ty
    };
    [[nodiscard]] Affine worldMatrix() const;
    [[nodiscard]] Affine renderMatrix() const;
    [[nodiscard]] bool hasRenderPose() const;
    [[nodiscard]] Affine localMatrix() const;
    void touch() {
        ++version_;
        ++changes_;
    }
    static inline std::uint64_t changes_ = 0;

    SceneObject& owner_;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
    std::uint32_t version_ = 0;
    Vec2 renderPos_;
    float renderRot_ = 0;
    std::int64_t renderFrame_ = -1; // the frame the render pose belongs to
};

} // namespace bq
