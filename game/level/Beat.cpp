/*
 * Plays a particle burst from one of two sources. With a cloud set, update polls it and plays on
 * the change from whole to burst; otherwise the trigger and collision callbacks play it for a
 * matching tag.
 */
#include "game/level/Beat.hpp"

#include "game/level/CloudPlatform.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/render/ParticleBurst.hpp"

namespace bq {

BQ_COMPONENT(Beat) { type.field("burst", &Beat::burst).field("tag", &Beat::tag).field("cloud", &Beat::cloud); }

void Beat::start() {
    if (!burst || !burst->getComponent<ParticleBurst>())
        Log::error("Beat on \"", gameObject().name(), "\": field \"burst\" has no ParticleBurst; no beat is shown");
    // Taking the cloud's present state keeps a cloud that has already burst from counting as a new
    // burst on the first update.
    if (const CloudPlatform* c = cloud.get()) burst_ = c->GetExplore();
}

void Beat::update() {
    const CloudPlatform* c = cloud.get();
    if (!c) return;
    if (c->GetExplore() && !burst_) play();
    burst_ = c->GetExplore();
}

void Beat::onTriggerEnter2D(Collider2D& other) {
    if (!cloud && other.gameObject().tag() == tag) play();
}

void Beat::onCollisionEnter2D(const Collision2D& collision) {
    if (!cloud && collision.gameObject().tag() == tag) play();
}

void Beat::play() {
    if (SceneObject* b = burst.get())
        if (auto* p = b->getComponent<ParticleBurst>()) p->play();
}

} // namespace bq
