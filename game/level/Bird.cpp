/*
 * Turns one touch by the ball into a catch: a smile, a saved count, points towards the gate and a
 * flight that ends with the object switched off. `waiting` links the steps: onTriggerEnter2D()
 * clears it and nothing here sets it again, which blocks a second catch and lets update() move the
 * bird. disappear() comes from a delayed call, apart from the timer in update(), though both count
 * from the catch.
 */
#include "game/level/Bird.hpp"

#include "game/audio/AudioData.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/level/GatePoints.hpp"
#include "game/lives/HeartsManager.hpp"
#include "game/services/Achievements.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/SkeletonAnimation.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider2D.hpp"

namespace bq {

BQ_COMPONENT(Bird) {
    type.oldFieldName("poen", "points");
    type.oldName("coinFlay");
    type.field("points", &Bird::points)
        .field("time", &Bird::time)
        .field("skeletonAnimation", &Bird::skeletonAnimation)
        .field("idle", &Bird::idle)
        .field("smile", &Bird::smile)
        .field("particle", &Bird::particle)
        .field("flash", &Bird::flash)
        .field("glow", &Bird::glow)
        .field("animate", &Bird::animate)
        .field("beeCollision", &Bird::beeCollision)
        .field("beeExplode", &Bird::beeExplode)
        .method("disappear", &Bird::disappear);
}

void Bird::start() {
    anim = Handle<Animator>(gameObject().getComponent<Animator>());
    if (SkeletonAnimation* s = skeletonAnimation.get(); s && !idle.empty())
        if (auto entry = s->state().setAnimation(0, idle, true)) entry->timeScale = 1;
}

void Bird::onTriggerEnter2D(Collider2D& other) {
    // While HeartsManager::justDead is set a touch is ignored, and the bird can still be caught
    // later.
    if (other.tag() != "ball" || !waiting || HeartsManager::justDead) return;
    if (SkeletonAnimation* s = skeletonAnimation.get(); s && !smile.empty())
        if (auto entry = s->state().setAnimation(0, smile, true)) entry->timeScale = 1;
    waiting = false;
    if (beeCollision) beeCollision->Play(transform());
    // The string is the name registered for the method above; change both together.
    invoke("disappear", kBurstAfter);
    Prefs& prefs = Engine::current().prefs();
    // Counts birds, not points, and is stored before the achievement check, which is handed only
    // the key.
    prefs.setInt(PrefsKeys::BirdsCollected, prefs.getInt(PrefsKeys::BirdsCollected, 0) + 1);
    checkBirdAchievements();
    if (Animator* a = anim.get()) a->setEnabled(false);
    if (SceneObject* p = particle.get()) p->setActive(true);
    GatePoints::pointsCollected += points;
}

void Bird::update() {
    if (waiting) return;
    timer += Time::deltaTime();
    const float dt = Time::deltaTime();
    const Vec2 up = transform().up(), right = transform().right();
    // Unrotated, up (0, 1) plus right (1, 0) gives (1, 1) per second.
    transform().translate({(up.x + right.x) * dt, (up.y + right.y) * dt, 0});
    if (timer > time) gameObject().setActive(false);
}

// Hides the glow and the animated part but not the object itself, which update() switches off once
// the timer passes `time`.
void Bird::disappear() {
    if (SceneObject* f = flash.get()) f->setActive(true);
    if (beeExplode) beeExplode->Play(transform());
    if (SceneObject* g = glow.get()) g->setActive(false);
    if (SceneObject* a = animate.get()) a->setActive(false);
}

void Bird::checkBirdAchievements() { Achievements::checkCounter(PrefsKeys::BirdsCollected); }

} // namespace bq
