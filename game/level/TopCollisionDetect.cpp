/*
 * Switches the object's box collider on and off so that the ball can land from above and pass from
 * below. `update` has two modes: in cloud mode the state of the `CloudPlatform` decides, otherwise
 * the ball's height against a threshold does. The collision callbacks count landings in cloud
 * mode, with `canAdd` as a short lock between them. Timed steps go through `invoke` by method
 * name.
 */
#include "game/level/TopCollisionDetect.hpp"

#include "game/audio/AudioData.hpp"
#include "game/common/LifetimeCounter.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/level/CloudPlatform.hpp"
#include "game/services/Achievements.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Collision2D.hpp"

namespace bq {

// The method names must match the strings given to `invoke` and `cancelInvoke`, so a rename has to
// reach both places.
BQ_COMPONENT(TopCollisionDetect) {
    type.field("isFloatingPlatform", &TopCollisionDetect::isFloatingPlatform)
        .field("useForCloud", &TopCollisionDetect::useForCloud)
        .field("cloud", &TopCollisionDetect::cloud)
        .field("cloudSound", &TopCollisionDetect::cloudSound)
        .field("audioSource", &TopCollisionDetect::audioSource)
        .method("DelayCollider", &TopCollisionDetect::DelayCollider)
        .method("SetAdd", &TopCollisionDetect::SetAdd)
        .method("CheckAchievement", &TopCollisionDetect::CheckAchievement);
}

BoxCollider2D* TopCollisionDetect::box(const char* callback) {
    auto* b = gameObject().getComponent<BoxCollider2D>();
    if (!b && !boxLogged_) {
        boxLogged_ = true;
        Log::error("TopCollisionDetect on \"", gameObject().name(), "\": ", callback,
                   " needs a BoxCollider2D on its object");
    }
    return b;
}

void TopCollisionDetect::start() {
    if (AudioSource* source = audioSource.get()) source->setEnabled(false);
    ball = Handle<SceneObject>(Engine::current().findWithTag("ball"));
    // A platform that is not marked as floating keeps this height for good, even if it is moved
    // later.
    platformPosition = transform().position().y + kThreshold;
}

void TopCollisionDetect::update() {
    if (useForCloud) {
        CloudPlatform* c = cloud.get();
        if (!c) {
            if (!cloudLogged_)
                Log::error("TopCollisionDetect on \"", gameObject().name(), "\": field \"cloud\" is not set");
            cloudLogged_ = true;
            // Without a cloud the collider stays as it was last set.
            return;
        }
        BoxCollider2D* b = box("update");
        if (!b) return;
        if (!c->GetExplore()) {
            // An unburst cloud is solid again at once, and its next burst may play the sound
            // again.
            playedOne = false;
            b->setEnabled(true);
        } else if (b->enabled()) {
            // This branch is entered on every update until `DelayCollider` switches the box off;
            // `playedOne` holds the sound to one play per burst.
            if (!playedOne) {
                playedOne = true;
                const Vec3 p = transform().position();
                if (cloudSound) cloudSound->Play(Vec3{p.x, p.y, 0});
            }
            invoke("DelayCollider", 0.5f);
        }
        return;
    }
    SceneObject* b = ball.get();
    if (!b) {
        if (!ballLogged_)
            Log::error("TopCollisionDetect on \"", gameObject().name(),
                       "\": field \"ball\" is empty (no object tagged \"ball\")");
        ballLogged_ = true;
        return;
    }
    ballPosition = b->transform().position().y;
    if (isFloatingPlatform) platformPosition = transform().position().y + kThreshold;
    // For a platform at y = 2 the limit is 3.35: a ball at 3.35 finds the top solid, one at 3.34
    // passes through.
    if (BoxCollider2D* top = box("update")) top->setEnabled(ballPosition >= platformPosition);
}

void TopCollisionDetect::onCollisionEnter2D(const Collision2D& collision) {
    // `canAdd` keeps a small bounce from counting as a new landing.
    if (collision.gameObject().compareTag("ball") && useForCloud && canAdd) {
        Prefs& prefs = Engine::current().prefs();
        LifetimeCounter::increment(prefs, PrefsKeys::CloudLandOn);
        CheckAchievement();
    }
}

void TopCollisionDetect::onCollisionExit2D(const Collision2D& collision) {
    if (!collision.gameObject().compareTag("ball")) return;
    canAdd = false;
    // Each exit starts the 0.2 s wait afresh. A ball that leaves at 1.00 s, touches at 1.10 and
    // leaves at 1.15 can count again from about 1.35, not 1.20.
    cancelInvoke("SetAdd");
    invoke("SetAdd", 0.2f);
}

void TopCollisionDetect::DelayCollider() {
    if (BoxCollider2D* b = box("DelayCollider")) b->setEnabled(false);
}

void TopCollisionDetect::SetAdd() { canAdd = true; }

void TopCollisionDetect::CheckAchievement() { Achievements::checkCounter(PrefsKeys::CloudLandOn); }

} // namespace bq
