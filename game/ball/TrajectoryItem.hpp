#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {
class SpriteRenderer;
class Transform;
} // namespace bq

namespace bq::BallTrajectory {

/// One dot of the trajectory preview: its picture fades, its transform scales.
class TrajectoryItem : public Component {
public:
    Handle<SpriteRenderer> spriteRender;
    Handle<SceneObject> affectedTransform; // the object whose transform is scaled
    float scale = 1;

    [[nodiscard]] float Alpha() const;
    /// Writes the alpha and keeps red, green and blue.
    void setAlpha(float alpha);
    [[nodiscard]] float Scale() const { return scale; }
    /// Stores the value and scales `affectedTransform` by it on all three axes.
    void setScale(float value);
};

} // namespace bq::BallTrajectory
