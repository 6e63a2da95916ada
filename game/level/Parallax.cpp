/*
 * Places a layer from its starting position plus the main camera's offset times `factor`,
 * recomputed afresh so no error builds up.
 */
#include "game/level/Parallax.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Camera.hpp"

namespace bq {

BQ_COMPONENT(Parallax) { type.field("factor", &Parallax::factor).field("alongViewBottom", &Parallax::alongViewBottom); }

void Parallax::start() { origin_ = transform().position(); }

void Parallax::lateUpdate() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 c = cam->transform().renderPosition();
    // With factor.y 0.5, a camera at y 4 lifts the layer by 2.
    const float y = alongViewBottom ? origin_.y + c.y - cam->orthographicSize : origin_.y + c.y * factor.y;
    transform().setPosition({origin_.x + c.x * factor.x, y, origin_.z});
}

} // namespace bq
