/*
 * Fires pooled projectiles at the ball or at a fixed point, at intervals set by `time`. The
 * trigger callbacks keep `shoot` and `target`; `update` runs the timer, starts the animation and
 * schedules `shootprojectile`, which takes a copy from PoolingObject and aims it. PoolingObject
 * must therefore be in the level. `broken`, set in `start`, turns the firing in `update` off.
 */
#include "game/level/ShootingManager.hpp"

#include <cmath>

#include "game/audio/AudioData.hpp"
#include "game/ball/Ball.hpp"
#include "game/level/Bullet.hpp"
#include "game/level/PoolingObject.hpp"
#include "platform/anim/SkeletonAnimation.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/Camera.hpp"

namespace bq {

BQ_COMPONENT(ShootingManager) {
    type.field("bullet", &ShootingManager::projectile)
        .field("firePoint", &ShootingManager::firePoint)
        .field("speed", &ShootingManager::speed)
        .field("time", &ShootingManager::time)
        .field("staticShooting", &ShootingManager::staticShooting)
        .field("staticShootingPosition", &ShootingManager::staticShootingPosition)
        .field("skeletonAnimation", &ShootingManager::skeletonAnimation)
        .field("idle", &ShootingManager::idle)
        .field("shooting", &ShootingManager::shooting)
        .field("snailSpit", &ShootingManager::snailSpit)
        .method("shootprojectile", &ShootingManager::shootprojectile);
}

void ShootingManager::start() {
    if (Ball* k = Engine::current().findObjectOfType<Ball>()) ballController = Handle<SceneObject>(&k->gameObject());
    // Starts full, so the first shot does not wait out an interval.
    timer = time;
    // Every shot reads the aim point: a shooter without one stays still rather than fail each shot.
    if (!staticShootingPosition.get()) {
        Log::error("ShootingManager on \"", gameObject().name(),
                   "\": field \"staticShootingPosition\" is not set; it does not shoot");
        broken = true;
        return;
    }
    // Idle loops on track 0 at half speed; shots play on track 1 above it.
    if (SkeletonAnimation* s = skeletonAnimation.get(); s && !idle.empty())
        if (auto entry = s->state().setAnimation(0, idle, true)) entry->timeScale = 0.5f;
}

void ShootingManager::onTriggerEnter2D(Collider2D& other) {
    if (other.tag() != "ball") return;
    shoot = true;
    target = Handle<SceneObject>(&other.gameObject());
}

void ShootingManager::onTriggerExit2D(Collider2D& other) {
    // `target` is kept, so a shot already scheduled can still fly at the ball after it leaves.
    if (other.tag() == "ball") shoot = false;
}

bool ShootingManager::visible() const {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    const Vec3 c = cam->transform().position(), p = transform().position();
    // `orthographicSize` is half the view's height: with 5 and an aspect of 2, the centre must lie
    // within 10 units across and 5 up or down. Only the sound depends on this.
    const float h = cam->orthographicSize, w = h * cam->aspect();
    return std::abs(p.x - c.x) <= w && std::abs(p.y - c.y) <= h;
}

void ShootingManager::update() {
    if (broken || !(shoot || staticShooting)) return;
    // The timer runs only while shooting is wanted, so it pauses when the ball leaves. The frame
    // that fills it returns too, and the shot starts on the next update.
    if (timer < time) {
        timer += Time::deltaTime();
        return;
    }
    AddAnimation(shooting);
    // The projectile leaves `kFireDelay` later, and its aim is looked up then, not now. The name
    // must match the one registered above.
    invoke("shootprojectile", kFireDelay);
    timer = 0;
    if (snailSpit && visible())
        if (SceneObject* ball = ballController.get()) snailSpit->Play(ball->transform().position());
}

void ShootingManager::AddAnimation(const std::string& animation) {
    SkeletonAnimation* s = skeletonAnimation.get();
    if (!s || animation.empty()) {
        // The shot still leaves; said once, as it would repeat with every shot.
        if (!animationReported) {
            Log::error("ShootingManager on \"", gameObject().name(), "\": field \"",
                       s ? "shooting\" is empty" : "skeletonAnimation\" is not set", "; the shot is not animated");
            animationReported = true;
        }
        return;
    }
    auto entry = s->state().addAnimation(1, animation, false, 0);
    if (!entry) return;
    Handle<ShootingManager> self(this);
    // The callback holds a handle rather than `this`, because the animation may finish after this
    // component is gone.
    entry->complete.subscribe([self](TrackEntry& e) {
        if (ShootingManager* m = self.get()) m->OnSkeletonAnimationComplete(e);
    });
}

void ShootingManager::OnSkeletonAnimationComplete(TrackEntry&) {
    // Emptying the track ends the shooting pose and leaves the idle loop on track 0 to show alone.
    if (SkeletonAnimation* s = skeletonAnimation.get()) s->state().clearTrack(1);
}

void ShootingManager::shootprojectile() {
    // `projectile` must be set even though the copy itself comes from the pool.
    if (!projectile.get() || !firePoint.get()) return;
    SceneObject* shot = PoolingObject::Instance().GetPooledObject();
    if (!shot) return; // every copy is in flight
    SceneObject* aim = staticShooting ? staticShootingPosition.get() : target.get();
    if (!aim) return;
    // Moved before it is switched on, so it does not appear where its last flight ended.
    shot->transform().setPosition(firePoint.get()->transform().position());
    shot->setActive(true);
    // Aimed at a transform: the fixed point for `staticShooting`, otherwise the object that last
    // entered the trigger.
    if (auto* b = shot->getComponent<bq::Bullet>()) b->set(speed, aim->transform());
}

} // namespace bq
