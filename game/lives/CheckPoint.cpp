/*
 * Handles the ball's first entry into a checkpoint: it moves the shared HeartsManager::respawn
 * here and swaps the two looks. An ordinary checkpoint also adds to the stored count and starts
 * ShowInter, which switches the ball's area off for a second and, if an advert is due, until that
 * advert reports back.
 */
#include "game/lives/CheckPoint.hpp"

#include "game/audio/AudioData.hpp"
#include "game/ball/Ball.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/lives/HeartsManager.hpp"
#include "game/services/Achievements.hpp"
#include "game/services/AdService.hpp"
#include "game/services/GameRemote.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Collider2D.hpp"

namespace bq {

// A friend of CheckPoint, because startPoint is private and still has to be registered.
struct CheckPointFields {
    static void describe(TypeBuilder<CheckPoint>& type) {
        type.field("unpassedLook", &CheckPoint::unpassedLook)
            .field("passedLook", &CheckPoint::passedLook)
            .field("particle", &CheckPoint::particle)
            .field("checkpoint", &CheckPoint::checkpoint)
            .field("startPoint", &CheckPoint::startPoint);
    }
};

BQ_COMPONENT(CheckPoint) {
    type.oldFieldName("r", "passedLook");
    type.oldFieldName("b", "unpassedLook");
    CheckPointFields::describe(type);
}

void CheckPoint::onTriggerEnter2D(Collider2D& other) {
    // pass latches, so rolling back through an older checkpoint does not move the respawn point
    // back to it.
    if (other.tag() != "ball" || pass) return;
    if (!startPoint) {
        Ball* ballController = other.gameObject().getComponent<Ball>();
        if (!ballController) ballController = other.gameObject().getComponentInParent<Ball>();
        if (ballController && ballController->area.get())
            startCoroutine(ShowInter(ballController->area));
        else
            Log::error("CheckPoint on \"", gameObject().name(),
                       "\": the ball has no Ball with an \"area\"; aiming is not held");
        Prefs& prefs = Engine::current().prefs();
        prefs.setInt(PrefsKeys::CheckpointCount, prefs.getInt(PrefsKeys::CheckpointCount, 0) + 1);
        checkCheckpointAchievements();
    }
    // Switching it off first restarts the effect even if it is already active.
    if (SceneObject* p = particle.get()) {
        p->setActive(false);
        p->setActive(true);
    }
    HeartsManager::respawn = Handle<SceneObject>(&gameObject());
    pass = true;
    if (SceneObject* o = unpassedLook.get()) o->setActive(false);
    if (SceneObject* o = passedLook.get()) o->setActive(true);
    if (checkpoint) checkpoint->Play(transform());
}

// The parameter is the ball's area, not the ball. It is held as a handle and looked up again after
// each wait, since the object may be gone by then.
Task CheckPoint::ShowInter(Handle<SceneObject> ball) {
    if (SceneObject* area = ball.get()) area->setActive(false);
    co_await WaitForSeconds(1);
    GameRemote* remote = Engine::current().findObjectOfType<GameRemote>();
    const int threshold = remote ? remote->dataRemote.canShowAdsCheckPoint : 0;
    AdService* ads = Engine::current().findObjectOfType<AdService>();
    // With a threshold of 3, build index 4 gives 3 and shows the advert, while index 3 gives 2 and
    // switches the area on at once.
    if (ads && Engine::current().activeScene().buildIndex() - 1 >= threshold) {
        ads->ShowInter([ball] {
            if (SceneObject* area = ball.get()) area->setActive(true);
        });
    } else if (SceneObject* area = ball.get()) {
        area->setActive(true);
    }
}

void CheckPoint::checkCheckpointAchievements() { Achievements::checkCounter(PrefsKeys::CheckpointCount); }

} // namespace bq
