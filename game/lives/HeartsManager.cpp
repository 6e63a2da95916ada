/*
 * Runs the health loop of a level. update ages the hit cooldown and checks for a ball below the
 * level; takeDamage takes hearts and, when none are left, freezes the ball and schedules one of
 * three follow-ups by name: respawnBall with two or more lives, retry while a continue is left,
 * otherwise lose. The burst clears canDead and sets stopGame, which blocks further hits;
 * respawnBall clears stopGame and restores canDead through the delayed ActiveDead. ContinueWithAds
 * leads from the retry panel back into respawnBall. awake notes the ball's position, and start
 * makes it the first respawn point.
 */
#include "game/lives/HeartsManager.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/AudioData.hpp"
#include "game/audio/MusicManager.hpp"
#include "game/ball/Ball.hpp"
#include "game/camera/FollowCamera.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/level/FallDownPlatform.hpp"
#include "game/services/Achievements.hpp"
#include "game/services/AdService.hpp"
#include "game/services/AnalyticMgr.hpp"
#include "game/services/GameRemote.hpp"
#include "game/ui/PauseMenu.hpp"
#include "game/ui/ToastManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/Tween.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

// The method names here include the strings that takeDamage and respawnBall pass to invoke, so a
// renamed method has to change in both places.
struct HeartsManagerFields {
    static void describe(TypeBuilder<HeartsManager>& type) {
        type.field("hearts", &HeartsManager::hearts)
            .field("chances", &HeartsManager::chances)
            .field("Ball", &HeartsManager::ballObject)
            .field("lifeText", &HeartsManager::lifeText)
            .field("retryUI", &HeartsManager::retryUI)
            .field("loseUI", &HeartsManager::loseUI)
            .field("particle", &HeartsManager::particle)
            .field("ballHurt", &HeartsManager::ballHurt)
            .field("ballDestroy", &HeartsManager::ballDestroy)
            .field("ballPosition", &HeartsManager::ballPosition)
            .field("gameplaySFXVolume", &HeartsManager::gameplaySFXVolume)
            .field("maxHeight", &HeartsManager::maxHeight)
            .field("fall", &HeartsManager::fall)
            .method("ShowAds", &HeartsManager::ShowAds)
            .method("retry", &HeartsManager::retry)
            .method("lose", &HeartsManager::lose)
            .method("respawnBall", &HeartsManager::respawnBall)
            .method("ActiveDead", &HeartsManager::ActiveDead)
            .method("ContinueWithAds", &HeartsManager::ContinueWithAds)
            .method("AddHeart", &HeartsManager::AddHeart)
            .method("ResetAllFallDownPlatform", &HeartsManager::ResetAllFallDownPlatform);
    }
};

BQ_COMPONENT(HeartsManager) {
    type.oldName("GameManager1");
    type.oldMethodName("respawPlayer", "respawnBall");
    HeartsManagerFields::describe(type);
}

namespace {

std::string levelName() { return Engine::current().activeScene().name(); }

Ball* ballOf(SceneObject* ball) { return ball ? ball->getComponent<Ball>() : nullptr; }

} // namespace

// Height is turned into a percentage of maxH and the grey falls linearly with it: at y 75 with
// maxH 150 that is 50 percent, so 50 * 146 / 100 + 109 = 182. The clamps hold the result at 255
// below y 0 and at 109 above maxH. maxH must not be 0, as it is a divisor.
int HeartsManager::backgroundGrey(float y, float maxH) {
    const float c = std::clamp(y, 0.0f, 10000.0f);
    const float g = std::clamp((100 - c / (maxH / 100)) * 146 / 100 + 109, 109.0f, 255.0f);
    return static_cast<int>(g);
}

// The id is known only after subscribe returns, yet the handler needs it to unsubscribe itself, so
// both share one int on the heap that is filled in afterwards.
void HeartsManager::subscribeOnDie(Component& owner, std::function<void()> handler) {
    // The subscriber goes with its owner: a destroyed owner is never called and drops out.
    auto id = std::make_shared<int>(0);
    *id = OnDie.subscribe([self = Handle<Component>(&owner), handler = std::move(handler), id] {
        if (!self.get()) {
            OnDie.unsubscribe(*id);
            return;
        }
        handler();
    });
}

// The static flags outlive a scene, so a new level has to clear what the last one left in them;
// start does the same for stopGame.
void HeartsManager::awake() {
    lives = 3;
    time = 1;
    justDead = false;
    lost = false;
    won = false;
    Engine& engine = Engine::current();
    pauseMenu = Handle<PauseMenu>(engine.findObjectOfType<PauseMenu>());
    takePanels();
    heart.clear();
    if (SceneObject* container = engine.find("HeartsContainer"))
        for (int i = 0; i < 5; ++i)
            heart.emplace_back(container->child(i));
    // The lookup by name is used only when no text was authored. Inside this statement the local
    // lives is the HUD object and hides the member of the same name.
    if (!lifeText.get())
        if (SceneObject* lives = engine.find("Lives")) lifeText = Handle<Text>(lives->getComponent<Text>());
    idle = Handle<SceneObject>(engine.find("idle1"));
    // Before a designer's start spot or anything else moves the ball.
    noteBallStart();
    if (SceneObject* first = gameObject().child(0))
        bgRender = Handle<SpriteRenderer>(first->getComponent<SpriteRenderer>());
}

// A panel the menu does not have leaves the authored handle in place.
void HeartsManager::takePanels() {
    PauseMenu* menu = pauseMenu.get();
    if (!menu) return;
    if (menu->retryPanel.get()) retryUI = menu->retryPanel;
    if (menu->losePanel.get()) loseUI = menu->losePanel;
}

void HeartsManager::start() {
    if (!pauseMenu.get()) { // created after this one
        pauseMenu = Handle<PauseMenu>(Engine::current().findObjectOfType<PauseMenu>());
        takePanels();
    }
    placeStartMarker();
    // Starting with a full timer lets the very first hit count without waiting out the cooldown.
    timer = time;
    if (Text* t = lifeText.get()) t->setText(std::to_string(lives));
    fall = false;
    stopGame = false;
    Time::setTimeScale(1);
    findLowestGround();
}

void HeartsManager::noteBallStart() {
    if (SceneObject* ball = ballObject.get()) ballStart_ = ball->transform().position();
}

// Until a checkpoint is passed the ball comes back where the level put it: the ball itself would
// follow it into the spikes it burst on.
void HeartsManager::placeStartMarker() {
    // Tries once more if awake found no ball. Without a position, respawn is left as it was.
    if (!ballStart_) noteBallStart();
    if (!ballStart_) return;
    SceneObject* marker = startMarker_.get();
    // The marker is created once and reused if this runs again.
    if (!marker) {
        marker = &Engine::current().activeScene().createObject("BallStartPoint");
        startMarker_ = Handle<SceneObject>(marker);
    }
    marker->transform().setPosition(*ballStart_);
    respawn = startMarker_;
}

// Only solid boxes count, since a trigger cannot hold the ball up. With none in the level the
// value stays empty and burstBelowTheLevel does nothing.
void HeartsManager::findLowestGround() {
    lowestGround_.reset();
    for (BoxCollider2D* c : Engine::current().findObjectsOfType<BoxCollider2D>()) {
        if (c->isTrigger()) continue;
        const Transform& t = c->transform();
        const Vec3 scale = t.lossyScale();
        // Half the box's width and height together: enough however it is turned.
        const float reach = (std::abs(c->size().x * scale.x) + std::abs(c->size().y * scale.y)) / 2 +
                            std::hypot(c->offset().x * scale.x, c->offset().y * scale.y);
        const float bottom = t.position().y - reach;
        if (!lowestGround_ || bottom < *lowestGround_) lowestGround_ = bottom;
    }
}

// Far below every solid nothing can catch the ball any more: it bursts as a fall into a pit does.
void HeartsManager::burstBelowTheLevel() {
    SceneObject* ball = ballObject.get();
    if (!ball || !lowestGround_ || stopGame || won || !canDead) return;
    if (ball->transform().position().y >= *lowestGround_ - kFallBelowGround) return;
    fall = true;
    // At least 5 and never less than the current hearts, so one call always brings them to 0 or
    // below.
    takeDamage(std::max(hearts, 5), true);
}

void HeartsManager::update() {
    burstBelowTheLevel();
    // The cooldown stands still while play is halted.
    if (!stopGame) timer += Time::deltaTime();
    if (SpriteRenderer* bg = bgRender.get()) {
        // The cast to a byte fits because backgroundGrey stays between 109 and 255.
        const auto g = static_cast<std::uint8_t>(backgroundGrey(transform().position().y, maxHeight));
        bg->color = Color{g, g, g, 255};
    }
}

// An index outside the list or an empty icon is ignored, so callers can loop over five hearts even
// when the level has no HeartsContainer.
void HeartsManager::setHeartImage(int index, bool on) {
    SceneObject* icon = index >= 0 && index < static_cast<int>(heart.size()) ? heart[index].get() : nullptr;
    if (Image* img = icon ? icon->getComponent<Image>() : nullptr) img->setEnabled(on);
}

void HeartsManager::setBlink(bool on) {
    SceneObject* first = heart.empty() ? nullptr : heart[0].get();
    if (Animator* a = first ? first->getComponent<Animator>() : nullptr) a->setEnabled(on);
    // The stopped animation may leave the icon in any colour it was passing through, so white is
    // put back.
    if (!on)
        if (Image* img = first ? first->getComponent<Image>() : nullptr) img->setColor({255, 255, 255, 255});
}

// Halts the ball where it burst. respawnBall undoes it by making the body dynamic and switching
// the collider on again.
void HeartsManager::freezeBall() {
    SceneObject* ball = ballObject.get();
    if (!ball) return;
    if (auto* c = ball->getComponent<CircleCollider2D>()) c->setEnabled(false);
    if (auto* rb = ball->getComponent<Rigidbody2D>()) {
        rb->setVelocity({0, 0});
        rb->setBodyType(RigidbodyType2D::Kinematic);
    }
}

void HeartsManager::setGameplaySfx(float db) {
    if (gameplaySFXVolume) gameplaySFXVolume.audioMixer().SetFloat("GameplaySFXVolume", db);
}

// A hit counts only when a second has passed since the last one, unless fall is set. forceDead
// lifts that wait and nothing more: the damage must still be at least the current hearts to burst
// the ball.
void HeartsManager::takeDamage(int damage, bool forceDead) {
    // Any value not below time, which is 1, passes the cooldown test that follows.
    if (forceDead && canDead) timer = 3;
    // A won level takes no more damage: the gate decided it.
    if ((timer < time && !fall) || stopGame || won) return;
    if (canDead) {
        if (AudioSource* whistle = Ball::audioSource.get()) whistle->Stop();
        if (ballHurt) {
            if (SceneObject* at = ballPosition.get()) ballHurt->Play(at->transform());
        }
        if (SceneObject* body = idle.get())
            if (auto* a = body->getComponent<Animator>()) a->setTrigger("hurt");
        hearts -= damage;
        heartsLost += damage;
        timer = 0;
        setBlink(hearts == 1);
        // Going from 2 hearts to 1 starts the blink and offers the extra heart; any other count
        // turns both off. canShowButton keeps the offer away once it has been used, until the next
        // burst.
        showExtraHeartControl(hearts == 1 && canShowButton);
        Prefs& prefs = Engine::current().prefs();
        prefs.setInt(PrefsKeys::BrokeHeartCount, prefs.getInt(PrefsKeys::BrokeHeartCount, 0) + damage);
        checkBrokeHeartAchievements();
        // Subscribers run before lives, justDead and stopGame change, so they still see the state
        // from before the death.
        if (hearts <= 0) OnDie.raise();
        update_UI(true);
    }
    if (hearts <= 0 && canDead) {
        setBlink(false);
        canShowButton = true;
        // Kept, since a hidden object can no longer be found by its name to be shown again.
        hiddenArrow_ = Handle<SceneObject>(Engine::current().find("Arrow"));
        if (SceneObject* arrow = hiddenArrow_.get()) arrow->setActive(false);
        isDamaged = true;
        if (ballDestroy) ballDestroy->Play(transform());
        if (SceneObject* body = idle.get()) body->setActive(false);
        playBurst();
        hearts = 0;
        justDead = true;
        Prefs& prefs = Engine::current().prefs();
        prefs.setInt(PrefsKeys::DiedCount, prefs.getInt(PrefsKeys::DiedCount, 0) + 1);
        ResetAllFallDownPlatform();
        checkDeathAchievements();
        // Starting from 3 lives, the first two bursts take this branch and leave 2 and then 1. The
        // third finds 1 life and goes on to the continue or the loss.
        if (lives >= 2) {
            // From here the ball cannot be hurt for about 2 seconds: respawnBall comes after 1.5,
            // and it schedules ActiveDead half a second later.
            canDead = false;
            invoke("ShowAds", 2);
            AnalyticMgr::LogLevelEvent("LEVEL_DEATH", levelName());
            stopGame = true;
            if (FollowCamera* follow = gameObject().getComponent<FollowCamera>()) follow->boundByRightWall = true;
            FollowCamera::following = false;
            // Refilled at once, so the HUD shows five hearts before the ball is back.
            hearts = 5;
            for (int i = 0; i < 5; ++i)
                setHeartImage(i, true);
            --lives;
            if (Text* t = lifeText.get()) t->setText(std::to_string(lives));
            freezeBall();
            invoke("respawnBall", 1.5f);
        } else if (chances != 0) {
            loseLastLife();
            stopGame = true;
            freezeBall();
            canDead = false;
            invoke("retry", 2);
        } else {
            closeExtraHeartConfirm();
            loseLastLife();
            canDead = false;
            stopGame = true;
            freezeBall();
            AnalyticMgr::LogLevelEvent("level_lose", levelName());
            FollowCamera::following = false;
            invoke("lose", 2);
        }
    }
    // A fall lifts the cooldown for one hit only.
    fall = false;
}

void HeartsManager::playBurst() {
    SceneObject* p = particle.get();
    if (!p) return;
    if (SceneObject* ball = ballObject.get()) {
        const Vec3 at = ball->transform().position();
        // The effect keeps its own z, so its depth in the scene does not change with the ball's.
        p->transform().setPosition({at.x, at.y, p->transform().position().z});
    }
    p->setActive(false);
    p->setActive(true);
}

// The last life is gone while the continue is offered or the level is lost: the HUD says so.
void HeartsManager::loseLastLife() {
    lives = 0;
    if (Text* t = lifeText.get()) t->setText(std::to_string(lives));
}

// Redraws all icons from hearts. Dropping from 4 to 3 lights icons 0 to 2 and fades out icon 3,
// the first one past the remaining hearts. When several are lost at once only that one fades and
// the others vanish. At 0 nothing is lit or faded.
void HeartsManager::update_UI(bool isLostheart) {
    for (int i = 0; i < 5; ++i)
        setHeartImage(i, false);
    if (hearts > 0) {
        for (int i = 0; i < hearts && i < 5; ++i)
            setHeartImage(i, true);
        SceneObject* lostIcon = hearts < static_cast<int>(heart.size()) ? heart[hearts].get() : nullptr;
        Image* img = lostIcon ? lostIcon->getComponent<Image>() : nullptr;
        if (isLostheart && img) {
            img->setEnabled(true);
            Handle<Image> fading(img);
            Tweens::fade(*img, 0, 0.5f).onComplete([fading] {
                // The icon is hidden and made opaque again, so it is fully visible the next time
                // it is switched on.
                if (Image* i = fading.get()) {
                    i->setEnabled(false);
                    i->setColor({255, 255, 255, 255});
                }
            });
        }
    }
    if (Text* t = lifeText.get()) t->setText(std::to_string(lives));
}

void HeartsManager::ResetAllFallDownPlatform() {
    for (FallDownPlatform* p : Engine::current().findObjectsOfType<FallDownPlatform>())
        p->ResetPositionOnPlayerDead();
}

void HeartsManager::ShowAds() {
    GameRemote* remote = Engine::current().findObjectOfType<GameRemote>();
    const int threshold = remote ? remote->dataRemote.canShowAdsDie : 0;
    // Without a GameRemote the threshold is 0, so build index 1 and above pass.
    if (Engine::current().activeScene().buildIndex() - 1 < threshold) return;
    // A level started on its own has no advert service; the offer is then simply skipped.
    if (AdService* ads = Engine::current().findObjectOfType<AdService>()) ads->ShowInter([] {});
}

// takeDamage schedules this 2 seconds after the last life's burst. The sound muted here comes back
// in ContinueWithAds once the reward is paid.
void HeartsManager::retry() {
    closeExtraHeartConfirm();
    if (Ball* k = ballOf(ballObject.get())) k->RemoveNoise();
    AnalyticMgr::LogLevelEvent("LEVEL_FAIL", levelName());
    openContinuePanel();
    if (MusicManager* music = Engine::current().findObjectOfType<MusicManager>()) music->PlayRetryMusic();
    setGameplaySfx(-80);
    FollowCamera::following = true;
}

void HeartsManager::lose() {
    closeExtraHeartConfirm();
    if (Ball* k = ballOf(ballObject.get())) k->RemoveNoise();
    openLosePanel();
    if (MusicManager* music = Engine::current().findObjectOfType<MusicManager>()) music->PlayLoseMusic();
    setGameplaySfx(-80);
    FollowCamera::following = true;
    // Set together with the panel and not at the burst, so lost stays false during the delay
    // before it.
    lost = true;
}

// Serves both the delayed respawn after a lost life and the paid continue, so it restores
// everything the burst changed whichever branch ran.
void HeartsManager::respawnBall() {
    closeExtraHeartConfirm();
    if (SceneObject* arrow = hiddenArrow_.get()) arrow->setActive(true);
    hiddenArrow_ = {};
    if (SceneObject* holder = Engine::current().find("Strijela"))
        if (SceneObject* arrow = holder->child(1)) arrow->setActive(true);
    for (auto& h : heart)
        if (SceneObject* icon = h.get())
            if (Image* img = icon->getComponent<Image>()) img->setColor({255, 255, 255, 255});
    SceneObject* ball = ballObject.get();
    if (!ball) {
        Log::error("HeartsManager on \"", gameObject().name(), "\": field \"Ball\" is not set; no respawn");
        return;
    }
    if (auto* rb = ball->getComponent<Rigidbody2D>()) rb->setBodyType(RigidbodyType2D::Dynamic);
    if (Ball* k = ballOf(ball)) k->ResetArrow();
    const Vec3 own = ball->transform().position();
    Vec3 at = own;
    if (const SceneObject* point = respawn.get()) {
        at = point->transform().position();
        // A checkpoint stands on the ground; the ball's start is already where it rests.
        if (point != startMarker_.get()) at.y -= 0.9f;
    }
    // The ball keeps its own z, so a checkpoint at another depth does not move it to a different
    // layer. A checkpoint at y 2 puts it at 1.1.
    ball->transform().setPosition({at.x, at.y, own.z});
    hearts = 5;
    if (SceneObject* p = particle.get()) p->setActive(false);
    // canDead is still false at this point, which gives the ball half a second without damage
    // after it returns.
    invoke("ActiveDead", 0.5f);
    if (SceneObject* body = idle.get()) body->setActive(true);
    stopGame = false;
    update_UI(false);
    if (auto* c = ball->getComponent<CircleCollider2D>()) c->setEnabled(true);
    FollowCamera::following = true;
    // The view travels back to the ball as it does after the look at the gate, not in a jump.
    if (FollowCamera* follow = gameObject().getComponent<FollowCamera>()) follow->startMoving = false;
    justDead = false;
    ++respawns;
}

void HeartsManager::ActiveDead() { canDead = true; }

void HeartsManager::ContinueWithAds() {
    if (SceneObject* ball = ballObject.get())
        if (auto* c = ball->getComponent<CircleCollider2D>()) c->setEnabled(true);
    AdService* ads = Engine::current().findObjectOfType<AdService>();
    if (!ads) {
        Log::warning("HeartsManager on \"", gameObject().name(), "\": no advert service in this run; no continue");
        return;
    }
    // The advert may end after this object is gone, so the callback holds a handle and checks it,
    // not a bare this.
    Handle<HeartsManager> self(this);
    ads->ShowReward([self](bool paid) {
        HeartsManager* g = self.get();
        if (!paid || !g) return;
        Log::debug("Play Ad");
        AnalyticMgr::LogLevelEvent("retry_continue", levelName());
        FollowCamera::following = true;
        g->setGameplaySfx(0);
        g->hearts = 5;
        g->lives = 3;
        g->update_UI(false);
        // With the default 2 chances a level allows two continues of 3 lives each; at 0 takeDamage
        // schedules lose.
        --g->chances;
        if (SceneObject* panel = g->retryUI.get()) panel->setActive(false);
        // Also needed to restore canDead, which the last life's burst left false.
        g->respawnBall();
        ToastManager::Instance().Show(LocalizationSettings::getString("Toasts", "rewardLives"));
        stopGame = false;
    });
}

void HeartsManager::AddHeart(Handle<SceneObject> panel) {
    AnalyticMgr::LogEvent("add_heart");
    AdService* ads = Engine::current().findObjectOfType<AdService>();
    if (!ads) {
        Log::warning("HeartsManager on \"", gameObject().name(), "\": no advert service in this run; no extra heart");
        return;
    }
    Handle<HeartsManager> self(this);
    Handle<SceneObject> confirm = panel;
    ads->ShowReward([self, confirm](bool paid) {
        HeartsManager* g = self.get();
        // An unpaid advert changes nothing: the time scale, movement, pausing and the panel stay
        // as they are.
        if (!paid || !g) return;
        Time::setTimeScale(1);
        Ball::canMove = true;
        PauseMenu::canPause = true;
        if (PauseMenu* menu = g->pauseMenu.get(); menu && menu->gameplaySFX)
            menu->gameplaySFX.audioMixer().SetFloat("GameplaySFXVolume", 0);
        else
            g->setGameplaySfx(0);
        AnalyticMgr::LogEvent("add_heart_completed");
        g->setBlink(false);
        ToastManager::Instance().Show(LocalizationSettings::getString("Toasts", "rewardHeart"));
        g->canShowButton = false;
        // Offered at 1 heart, so this normally makes 2. It must come before update_UI, which draws
        // from hearts.
        ++g->hearts;
        g->update_UI(false);
        g->showExtraHeartControl(false);
        if (SceneObject* p = confirm.get()) p->setActive(false);
    });
}

void HeartsManager::openContinuePanel() {
    if (SceneObject* panel = retryUI.get()) panel->setActive(true);
}

void HeartsManager::openLosePanel() {
    if (SceneObject* panel = loseUI.get()) panel->setActive(true);
}

void HeartsManager::closeExtraHeartConfirm() {
    if (PauseMenu* menu = pauseMenu.get()) menu->CloseConfirmHeart();
}

void HeartsManager::showExtraHeartControl(bool show) {
    // Recorded even without a menu or button, so extraHeartOffered still answers.
    extraHeartShown_ = show;
    if (PauseMenu* menu = pauseMenu.get())
        if (SceneObject* button = menu->plusHeartBtn.get()) button->setActive(show);
}

// Only the key is handed over, so the new count has to be stored in the prefs before this call, as
// takeDamage does.
void HeartsManager::checkBrokeHeartAchievements() { Achievements::checkCounter(PrefsKeys::BrokeHeartCount); }

void HeartsManager::checkDeathAchievements() { Achievements::checkCounter(PrefsKeys::DiedCount); }

} // namespace bq
