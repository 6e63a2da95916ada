/*
 * Plays a particle burst from one of two sources: contact with a matching tag, or a cloud whose
 * state turns true. A cloud handle that resolves shuts off the contact path, and without one
 * update() does nothing.
 */
#include "game/level/BurstOnContact.hpp"

#include "game/level/CloudPlatform.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/render/ParticleBurst.hpp"

namespace bq {

BQ_COMPONENT(BurstOnContact) {
    type.oldName("Beat");
    type.field("burst", &BurstOnContact::burst)
        .field("tag", &BurstOnContact::tag)
        .field("cloud", &BurstOnContact::cloud);
}

void BurstOnContact::start() {
    if (!burst || !burst->getComponent<ParticleBurst>())
        Log::error("Beat on \"", gameObject().name(), "\": field \"burst\" has no ParticleBurst; no beat is shown");
    // Takes the cloud's present state, so one that has already burst plays nothing on the first
    // update.
    if (const CloudPlatform* c = cloud.get()) burst_ = c->GetExplore();
}

void BurstOnContact::update() {
    const CloudPlatform* c = cloud.get();
    if (!c) return;
    // Plays on the change from false to true, so a lasting state gives one burst.
    if (c->GetExplore() && !burst_) play();
    burst_ = c->GetExplore();
}

void BurstOnContact::onTriggerEnter2D(Collider2D& other) {
    if (!cloud && other.gameObject().tag() == tag) play();
}

void BurstOnContact::onCollisionEnter2D(const Collision2D& collision) {
    if (!cloud && collision.gameObject().tag() == tag) play();
}

void BurstOnContact::play() {
    if (SceneObject* b = burst.get())
        if (auto* p = b->getComponent<ParticleBurst>()) p->play();
}

} // namespace bq
