/*
 * Catches the ball, draws it to the portal's centre and releases it at the exit after `time`
 * seconds. `onTriggerEnter2D` checks what it needs, stores the velocity, makes the body kinematic
 * and sets `teleporting`; `update` does the rest while that flag is up. The static flags of
 * HeartsManager, TeleportCamera and FollowCamera are shared by the whole game, so a capture must
 * end by putting `justDead` back to false.
 */
#include "game/level/Portal.hpp"

#include <cmath>

#include "game/audio/AudioData.hpp"
#include "game/ball/Ball.hpp"
#include "game/camera/FollowCamera.hpp"
#include "game/camera/TeleportCamera.hpp"
#include "game/lives/HeartsManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

BQ_COMPONENT(Portal) {
    type.oldFieldName("par", "particles");
    type.field("exit", &Portal::exit)
        .field("time", &Portal::time)
        .field("particles", &Portal::particles)
        .field("portalLoop", &Portal::portalLoop)
        .field("portalTeleport", &Portal::portalTeleport);
}

namespace {

// Does nothing if the Ball, its circle or the Animator is missing, so the teleport goes on without
// the spin.
void setRotation(SceneObject& ball, bool on) {
    Ball* ballController = ball.getComponentInParent<Ball>();
    SceneObject* circle = ballController ? ballController->circle.get() : nullptr;
    if (Animator* a = circle ? circle->getComponent<Animator>() : nullptr) a->setBool("rotation", on);
}

} // namespace

void Portal::start() {
    if (portalLoop) portalLoop->Play(transform());
}

void Portal::onTriggerEnter2D(Collider2D& other) {
    if (other.tag() != "ball" || teleporting) return;
    // A portal that cannot let the ball out does not take it in.
    if (!exit.get()) {
        Log::error("Portal on \"", gameObject().name(), "\": field \"exit\" is not set; the ball passes through");
        return;
    }
    SceneObject& entering = other.gameObject();
    Ball* ballController = entering.getComponentInParent<Ball>();
    Rigidbody2D* rb = ballController ? ballController->rb.get() : nullptr;
    // Tested before anything is changed, so a refused ball keeps its velocity and body type.
    if (!rb) {
        Log::error("Portal on \"", gameObject().name(),
                   "\": the ball has no Ball with its \"rb\"; the ball passes through");
        return;
    }
    HeartsManager::justDead = true;
    if (portalTeleport) portalTeleport->Play(transform());
    setRotation(entering, true);
    // Read before the velocity is zeroed below, or the ball would leave the exit at rest.
    const Vec2 v = rb->velocity();
    vel = {v.x, v.y, 0};
    rb->setVelocity({0, 0});
    rb->setBodyType(RigidbodyType2D::Kinematic);
    ball = Handle<SceneObject>(&entering);
    teleporting = true;
    TeleportCamera::used = false;
}

void Portal::update() {
    if (!teleporting) return;
    if (SceneObject* p = particles.get()) {
        p->setActive(false);
        p->setActive(true);
    }
    SceneObject* b = ball.get();
    // The ball can vanish during the hold; the portal then frees itself and clears `justDead`,
    // which would otherwise stay set.
    if (!b) {
        teleporting = false;
        HeartsManager::justDead = false;
        return;
    }
    const Vec3 from = b->transform().position(), to = transform().position();
    const float dx = to.x - from.x, dy = to.y - from.y, d = std::hypot(dx, dy);
    const float step = kDrawInSpeed * Time::deltaTime();
    // Snapping within one step avoids overshoot, and also a division by zero when the ball is
    // already at the centre. At 3 units a second, the default 1.4 s covers about 4.2 units.
    if (d <= step)
        b->transform().setPosition({to.x, to.y, 0});
    else
        b->transform().setPosition({from.x + dx / d * step, from.y + dy / d * step, 0});
    timer += Time::deltaTime();
    if (timer <= time) return;
    HeartsManager::justDead = false;
    setRotation(*b, false);
    // If the exit has gone since the ball came in, the ball comes out at the portal's own centre.
    const Vec3 out = exit.get() ? exit.get()->transform().position() : to;
    b->transform().setPosition({out.x, out.y, 0});
    if (Ball* ballController = b->getComponentInParent<Ball>())
        if (Rigidbody2D* rb = ballController->rb.get()) {
            rb->setBodyType(RigidbodyType2D::Dynamic);
            rb->setVelocity({vel.x, vel.y});
        }
    teleporting = false;
    timer = 0;
    FollowCamera::following = true;
}

} // namespace bq
