#include "game/camera/FollowCamera.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/ball/Ball.hpp"
#include "game/lives/HeartsManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/Camera.hpp"

namespace bq {

struct FollowCameraFields {
    static void describe(TypeBuilder<FollowCamera>& type) {
        type.field("smooth", &FollowCamera::smooth)
            .field("smoothSpeed", &FollowCamera::smoothSpeed)
            .field("offset", &FollowCamera::offset)
            .field("boundByRightWall", &FollowCamera::boundByRightWall)
            .field("lerpTime", &FollowCamera::lerpTime)
            .field("doorToPlayerTimeSpeed", &FollowCamera::doorToPlayerTimeSpeed)
            .field("countdownValue", &FollowCamera::countdownValue)
            .method("ResumeFollowing", &FollowCamera::ResumeFollowing)
            .method("SetOffset", &FollowCamera::SetOffset);
    }
};

BQ_COMPONENT(FollowCamera) {
    type.oldName("CamF");
    type.oldFieldName("ku", "boundByRightWall");
    type.oldMethodName("TurnOnPrekidac", "ResumeFollowing");
    FollowCameraFields::describe(type);
}

BQ_REPORT_SECTION(report) {
    Engine* engine = Engine::tryCurrent();
    SceneObject* o = engine ? engine->find("Main Camera") : nullptr;
    if (!o) return;
    const Vec3 p = o->transform().position();
    const Camera* c = o->getComponent<Camera>();
    report["camera"] = {{"x", p.x}, {"y", p.y}, {"orthographicSize", c ? c->orthographicSize : 0.0f}};
}

namespace {
constexpr float kWideSize = 5.5f; // orthographic size on screens wider than 1.75
constexpr float kNarrowSize = 8.56f;
constexpr float kNarrowOffsetY = 2.12f;

// A level map is a level wherever it lies: one opened from a designer's folder has no slot in the
// build list, and taking it for a menu scene glides the opening to the world's origin, depth and
// all, from where the way back trails the ball for seconds.
bool inLevel() {
    const Scene& scene = Engine::current().activeScene();
    return scene.buildIndex() >= 2 || std::string_view(scene.path()).ends_with(".tmj"); // no allocation a frame
}
} // namespace

void FollowCamera::awake() {
    Engine& engine = Engine::current();
    if (SceneObject* ball = engine.findWithTag("ball")) {
        followed = Handle<SceneObject>(ball);
        ballController = Handle<Ball>(ball->getComponent<Ball>());
    }
    if (inLevel()) {
        door = Handle<SceneObject>(engine.findWithTag("Gate"));
        if (!door)
            Log::error("FollowCamera on \"", gameObject().name(), "\": door: the level has no object tagged \"Gate\"");
    }
    if (SceneObject* left = engine.find("wallmiddle (3)")) leftLimit = left->transform().position().x + kWallMargin;
    if (SceneObject* right = engine.find("wallmiddle (12)")) rightLimit = right->transform().position().x - kWallMargin;
    offsetStatic = offset;
}

float FollowCamera::screenAspect() const {
    const Engine& e = Engine::current();
    return e.screenHeight() > 0 ? static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight()) : 1.0f;
}

void FollowCamera::applyZoom(float orthographicSize) {
    if (Camera* c = cam.get()) c->orthographicSize = orthographicSize;
}

void FollowCamera::start() {
    aspect = screenAspect();
    // The bound is the view's half-width at the authored size, before the zoom below
    cam = Handle<Camera>(gameObject().getComponent<Camera>());
    if (!cam) Log::error("FollowCamera on \"", gameObject().name(), "\": cam: no Camera on the object");
    const Engine& e = Engine::current();
    halfViewWidth = (cam ? cam->orthographicSize : 0.0f) * static_cast<float>(e.screenWidth()) /
                    static_cast<float>(std::max(e.screenHeight(), 1));
    if (aspect > 1.75f) {
        wallCorrection = 4.5f;
        applyZoom(kWideSize);
    } else if (aspect > 1.55f) {
        wallCorrection = -1;
        applyZoom(kNarrowSize);
    } else {
        wallCorrection = 0;
        offset = {0, kNarrowOffsetY, kDepth};
        applyZoom(kNarrowSize);
    }
    // The first frame already shows the ball where the follow would put it, not the authored
    // spot of the camera (often past the left wall) and a pan from there.
    if (followed) {
        updateBounds();
        transform().setPosition(followTarget());
    }
}

Vec3 FollowCamera::followTarget() const {
    Vec3 target{};
    if (SceneObject* g = followed.get()) target = g->transform().position() + offset + verticalOffset;
    if (viewLeft < leftLimit || (viewRight > rightLimit && boundByRightWall)) target.x = heldX;
    return target;
}

void FollowCamera::SetOffset(float value) {
    if (aspect == 0) aspect = screenAspect(); // a landing before the first frame
    if (aspect > 1.75f) {
        wallCorrection = 4.5f;
        offset = {0, value, kDepth};
        applyZoom(kWideSize);
    } else {
        wallCorrection = aspect > 1.55f ? -1.0f : 0.0f;
        offset = {0, kNarrowOffsetY, kDepth};
        applyZoom(kNarrowSize);
    }
}

void FollowCamera::ResumeFollowing() { following = true; }

void FollowCamera::startLerping() {
    lerping = false;
    startTime = Time::time();
    startPosition = transform().position();
}

Task FollowCamera::StartCountdown() {
    countdown = countdownValue;
    while (countdown > 0) {
        co_await WaitForSeconds(1);
        countdown = countdown - 1;
    }
    first = false;
    toDoor = true;
}

void FollowCamera::skipOpening() {
    first = false;
    toDoor = false;
    countdownStarted_ = true;
    startMoving = true;
    if (Ball* k = ballController.get()) k->setEnabled(true);
}

void FollowCamera::update() {
    if (HeartsManager::stopGame) return;
    updateBounds();
}

void FollowCamera::updateBounds() {
    if (SceneObject* target = followed.get()) {
        const float x = target->transform().position().x;
        viewLeft = x - halfViewWidth;
        viewRight = x + halfViewWidth;
    }
    if (viewLeft < leftLimit) heldX = leftLimit + halfViewWidth - wallCorrection;
    if (viewRight > rightLimit)
        heldX = rightLimit - halfViewWidth + wallCorrection; // tested second: wins when both hold
}

void FollowCamera::lateUpdate() {
    if (HeartsManager::stopGame) return;
    if (first) {
        if (Ball* k = ballController.get()) k->setEnabled(false);
        if (!countdownStarted_) {
            countdownStarted_ = true;
            startCoroutine(StartCountdown());
        }
    }
    Transform& t = transform();
    if (toDoor) {
        if (lerping) startLerping();
        Vec3 target{};
        if (inLevel()) {
            // A level without a gate (logged at creation) holds still rather than sweep to the origin.
            SceneObject* d = door.get();
            target = d ? d->transform().position() + offset + verticalOffset : startPosition;
        }
        timeSince = Time::time() - startTime;
        percentageComplete = lerpTime > 0 ? timeSince / lerpTime : 1.0f;
        // reaches the gate after about 74 % of the glide and rests there for the remainder
        t.setPosition(Vec3::lerp(startPosition, target, std::clamp(percentageComplete * 1.35f, 0.0f, 1.0f)));
        if (percentageComplete >= 1) {
            toDoor = false;
            startMoving = false;
            if (Ball* k = ballController.get()) k->setEnabled(true);
        }
        return;
    }
    if (!following) return;
    const Vec3 target = followTarget();
    const Vec3 from = t.position();
    Vec3 to = target;
    if (smooth) {
        if (startMoving) {
            to = Vec3::lerp(from, target, smoothSpeed);
        } else {
            const Vec3 d = target - from;
            const float len = d.length();
            const float maxStep = doorToPlayerTimeSpeed * Time::deltaTime();
            to = len <= maxStep || len == 0 ? target : from + d * (maxStep / len);
        }
    }
    t.setPosition(to);
    if (!startMoving && Vec2::distance(to.xy(), target.xy()) < 0.2f) startMoving = true;
}

} // namespace bq
