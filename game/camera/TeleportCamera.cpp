/*
 * Places a camera at the ball's position plus the shared follow offset when the ball enters the
 * trigger. `used` is static, so one snap holds back every trigger of this type while it stays
 * true.
 */
#include "game/camera/TeleportCamera.hpp"

#include "game/camera/FollowCamera.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Collider2D.hpp"

namespace bq {

BQ_COMPONENT(TeleportCamera) {
    type.field("_camera", &TeleportCamera::_camera).field("Ball", &TeleportCamera::ballObject);
}

void TeleportCamera::onTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().compareTag("ball") || used) return;
    SceneObject* cam = _camera.get();
    SceneObject* ball = ballObject.get();
    if (!cam || !ball) {
        Log::error("TeleportCamera on \"", gameObject().name(), "\": field \"", !cam ? "_camera" : "Ball",
                   "\" is not set");
        return;
    }
    // Set only after both handles resolve, so a failed attempt does not use up the snap.
    used = true;
    cam->transform().setPosition(ball->transform().position() + FollowCamera::offsetStatic);
}

} // namespace bq
