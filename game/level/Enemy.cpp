#include "game/level/Enemy.hpp"

#include "game/audio/AudioData.hpp"
#include "game/lives/HeartsManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider2D.hpp"

namespace bq {

BQ_COMPONENT(Enemy) {
    type.oldMethodName("SetUsao", "AllowHit");
    type.field("damage", &Enemy::damage)
        .field("isSpikes", &Enemy::isSpikes)
        .field("bullet", &Enemy::bullet)
        .field("sawSound", &Enemy::sawSound)
        .method("AllowHit", &Enemy::AllowHit);
}

void Enemy::start() {
    camera = Handle<SceneObject>(Engine::current().find("Main Camera"));
    if (sawSound) {
        const Vec3 p = transform().position();
        sawSound->Play(Vec3{p.x, p.y, 0});
    }
}

void Enemy::onTriggerEnter2D(Collider2D& other) { touch(other); }
void Enemy::onTriggerStay2D(Collider2D& other) { touch(other); }

void Enemy::touch(Collider2D& other) {
    if (HeartsManager::justDead) return;
    if (other.tag() != "ball") return;
    SceneObject* cam = camera.get();
    HeartsManager* manager = cam ? cam->getComponent<HeartsManager>() : nullptr;
    if (!manager) {
        Log::error("Enemy on \"", gameObject().name(), "\": field \"camera\" ",
                   cam ? "(\"Main Camera\") has no HeartsManager" : "found no \"Main Camera\"", "; no hit");
        return;
    }
    if (isSpikes) {
        // Spikes are lethal whatever their authored damage: a living ball marked dead would take
        // no input until some later respawn.
        const int lethal = damage > manager->hearts ? damage : manager->hearts;
        HeartsManager::justDead = true;
        manager->takeDamage(lethal, true);
        // A touch the hearts manager refused (play halted, the level won) leaves the ball as it was.
        if (manager->hearts > 0 && !HeartsManager::stopGame) HeartsManager::justDead = false;
    } else {
        if (hitRecently) return;
        hitRecently = true;
        manager->takeDamage(damage, false);
        invoke("AllowHit", kRehit);
    }
    if (bullet) gameObject().setActive(false);
}

void Enemy::AllowHit() { hitRecently = false; }

} // namespace bq
