/*
 * Applies the size and opacity that the preview works out for one dot. Opacity lives only in the
 * sprite's colour and is read back from there, while size is kept in a field as well, so the two
 * setters are independent.
 */
#include "game/ball/TrajectoryItem.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq::BallTrajectory {

BQ_COMPONENT_NAMED(TrajectoryItem, TrajectoryItem, "BallTrajectory.TrajectoryItem") {
    type.field("spriteRender", &TrajectoryItem::spriteRender)
        .field("affectedTransform", &TrajectoryItem::affectedTransform)
        .field("scale", &TrajectoryItem::scale);
}

float TrajectoryItem::Alpha() const {
    const SpriteRenderer* r = spriteRender.get();
    // Without a renderer the dot reads as fully transparent.
    return r ? r->color.alphaF() : 0.0f;
}

void TrajectoryItem::setAlpha(float alpha) {
    SpriteRenderer* r = spriteRender.get();
    if (!r) {
        Log::error("TrajectoryItem on \"", gameObject().name(), "\": spriteRender is not set");
        return;
    }
    r->color = r->color.withAlpha(alpha);
}

void TrajectoryItem::setScale(float value) {
    // Stored before the check, so Scale() reports the requested value even when there is no object
    // to scale.
    scale = value;
    SceneObject* o = affectedTransform.get();
    if (!o) {
        Log::error("TrajectoryItem on \"", gameObject().name(), "\": affectedTransform is not set");
        return;
    }
    o->transform().setLocalScale({value, value, value});
}

} // namespace bq::BallTrajectory
