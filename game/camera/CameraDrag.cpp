#include "game/camera/CameraDrag.hpp"

#include "game/ball/Ball.hpp"
#include "game/camera/FollowCamera.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"

namespace bq {

BQ_COMPONENT(CameraDrag) {
    type.oldFieldName("prekidac", "unusedSwitch");
    type.oldName("CameraMovementClick");
    type.field("smoothness", &CameraDrag::smoothness)
        .field("speed", &CameraDrag::speed)
        .field("unusedSwitch", &CameraDrag::unusedSwitch);
}

namespace {
/// The pointer's movement since the last frame in world units of this camera, y up: a drag of
/// the whole screen's height reads as the view's height.
Vec2 pointerAxes(const SceneObject& object) {
    const Camera* cam = object.getComponent<Camera>();
    const int h = Engine::current().screenHeight();
    const float perPixel = cam && h > 0 ? 2 * cam->orthographicSize / static_cast<float>(h) : 0.01f;
    const Vec2 d = Input::pointerDelta();
    return {d.x * perPixel, -d.y * perPixel};
}
} // namespace

void CameraDrag::update() {
    if (Input::getMouseButton() && Ball::restingUnaimed) {
        FollowCamera::following = false;
        const Vec2 axes = pointerAxes(gameObject());
        transform().translate({-0.5f * axes.x, -0.5f * axes.y, 0});
    }
    if (Input::touchCount() > 0 && Ball::restingUnaimed) {
        const Touch touch = Input::getTouch(0);
        if (touch.phase == TouchPhase::Moved) {
            FollowCamera::following = false;
            // Touch deltas are pixels with y down; the world's y is up.
            const Vec3 p = transform().position();
            transform().setPosition({p.x - touch.deltaPosition.x * smoothness * Time::deltaTime(),
                                     p.y + touch.deltaPosition.y * smoothness * Time::deltaTime(), p.z});
        }
    }
}

} // namespace bq
