#include "game/level/Parallax.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Camera.hpp"

namespace bq {

BQ_COMPONENT(Parallax) { type.field("factor", &Parallax::factor); }

void Parallax::start() { origin_ = transform().position(); }

void Parallax::lateUpdate() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 c = cam->transform().renderPosition();
    transform().setPosition({origin_.x + c.x * factor.x, origin_.y + c.y * factor.y, origin_.z});
}

} // namespace bq
