/*
 * Pulls the camera towards the object tagged "ball", each axis on its own and only while that axis
 * is off by more than its margin. The target is looked up once, in awake(); TrackPlayer() leaves
 * the camera where it stands when the handle is empty.
 */
#include "game/camera/MarginCamera.hpp"

#include <algorithm>
#include <cmath>

#include "game/ball/Ball.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"

namespace bq {

BQ_COMPONENT(MarginCamera) {
    type.oldName("CamMove");
    type.field("xMargin", &MarginCamera::xMargin)
        .field("yMargin", &MarginCamera::yMargin)
        .field("xSmooth", &MarginCamera::xSmooth)
        .field("ySmooth", &MarginCamera::ySmooth)
        .field("maxXAndY", &MarginCamera::maxXAndY)
        .field("minXAndY", &MarginCamera::minXAndY);
}

namespace {
// Holding t to 0..1 makes a long step land on b instead of passing it.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
} // namespace

void MarginCamera::awake() {
    cameraTarget = Handle<SceneObject>(Engine::current().findWithTag("ball"));
    if (!cameraTarget)
        Log::error("MarginCamera on \"", gameObject().name(), "\": field \"cameraTarget\": no object tagged \"ball\"");
}

void MarginCamera::fixedUpdate() {
    if (!Ball::restingUnaimed) TrackPlayer();
}

void MarginCamera::TrackPlayer() {
    const SceneObject* target = cameraTarget.get();
    if (!target) return;
    const Vec3 to = target->transform().position();
    Vec3 p = transform().position();
    // With xSmooth 10, a step of 0.02 s covers 0.2 of the remaining way.
    if (std::abs(p.x - to.x) > xMargin) p.x = lerp(p.x, to.x, xSmooth * Time::deltaTime());
    if (std::abs(p.y - to.y) > yMargin) p.y = lerp(p.y, to.y, ySmooth * Time::deltaTime());
    // std::clamp needs low <= high, so with reversed bounds the minimum wins.
    p.x = std::clamp(p.x, minXAndY.x, std::max(minXAndY.x, maxXAndY.x));
    p.y = std::clamp(p.y, minXAndY.y, std::max(minXAndY.y, maxXAndY.y));
    transform().setPosition(p);
}

} // namespace bq
