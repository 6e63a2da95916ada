/*
 * Takes the ball through a won exit gate and records the result once per level. A ball in the
 * trigger is remembered even while `win` is false, so either the trigger entry or a later `update`
 * can call `complete`, which does the bookkeeping and sets `winning`. From then on `update` pulls
 * the ball to the gate while a delayed chain runs: `CloseDoor` after 1.5 s, then `WinUI` one
 * second later, which may go on to `ShowRate`. `start` clears `win`; the rest of this code only
 * reads it, so the gate has to be opened from outside.
 */
#include "game/level/EndLevel.hpp"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "game/audio/AudioData.hpp"
#include "game/audio/MusicManager.hpp"
#include "game/ball/Ball.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/common/SceneObjectExtensions.hpp"
#include "game/level/LevelScore.hpp"
#include "game/lives/HeartsManager.hpp"
#include "game/services/Achievements.hpp"
#include "game/services/AnalyticMgr.hpp"
#include "game/services/GameRemote.hpp"
#include "game/ui/Demonstration.hpp"
#include "game/ui/PauseMenu.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/Tween.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/services/CloudGameService.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/WorldAnchor.hpp"

namespace bq {

// "CloseDoor" and "WinUI" are also the strings `invoke` is given further down, so a rename has to
// change both places.
struct EndLevelFields {
    static void describe(TypeBuilder<EndLevel>& type) {
        type.field("GateText", &EndLevel::GateText)
            .field("levelWonUI", &EndLevel::levelWonUI)
            .field("confetti", &EndLevel::confetti)
            .field("doorSpin", &EndLevel::doorSpin)
            .field("doorShout", &EndLevel::doorShout)
            .field("gameplaySFX", &EndLevel::gameplaySFX)
            .method("CloseDoor", &EndLevel::CloseDoor)
            .method("WinUI", &EndLevel::WinUI)
            .method("ShowRate", &EndLevel::ShowRate)
            .method("HideGateText", &EndLevel::HideGateText);
    }
};

BQ_COMPONENT(EndLevel) { EndLevelFields::describe(type); }

int EndLevel::levelMinutes(float seconds) {
    const double m = std::nearbyint(static_cast<double>(seconds) / 60.0); // the default mode rounds halves to even
    // 20 s rounds to 0 and is lifted to 1; 150 s is 2.5 and gives 2, while 210 s is 3.5 and gives
    // 4.
    return static_cast<int>(std::clamp(m, 1.0, 100.0));
}

// The level rule is tested first and ignores an earlier refusal; the session rule respects it.
// With a level count of 10, build index 12 gives {true, true} even after a refusal, as long as
// `hasRate` is false. At build index 5 the same refusal gives {false, false}, however many
// sessions there were.
EndLevel::RateDecision EndLevel::decideRate(int buildIndex, bool hasRate, bool hasDenyRate, int sessions,
                                            int rateUsLevelCount, int rateUsSessionCount) {
    if (buildIndex >= rateUsLevelCount && !hasRate) return {true, true};
    if (!hasDenyRate && !hasRate && sessions >= rateUsSessionCount) return {true, false};
    return {};
}

void EndLevel::awake() {
    // A static outlives the scene, so without this a new level would start with the last one's
    // panel still reported as up.
    winShown = false;
    Engine& engine = Engine::current();
    anim = Handle<Animator>(gameObject().getComponent<Animator>());
    // References set beforehand win; the lookups by name only fill empty ones. A name that isn't
    // found leaves the handle empty, which is why later uses test `get()` first.
    if (!GateText.get())
        if (SceneObject* holder = engine.find("CanvasText"))
            GateText = Handle<SceneObject>(SceneObjectExtensions::GetChild(*holder, "GateText"));
    if (!levelWonUI.get())
        if (SceneObject* canvas = engine.find("Canvas"))
            levelWonUI = Handle<SceneObject>(SceneObjectExtensions::GetChild(*canvas, "LevelWinPanel"));
    if (!confetti.get())
        if (SceneObject* canvas = engine.find("Canvas"))
            confetti = Handle<SceneObject>(SceneObjectExtensions::GetChild(*canvas, "Confetti"));
    // The message lives on a screen canvas: it follows the gate's point on screen, not a world position.
    if (SceneObject* text = GateText.get()) {
        auto* anchor = text->getComponent<WorldAnchor>();
        // An anchor already on the text is reused, so there is no second one to compete over its
        // position.
        if (!anchor) anchor = &text->addComponent<WorldAnchor>();
        const Vec3 p = transform().position();
        anchor->worldPoint = {p.x, p.y + 2.6f, 0};
    }
    Log::debug("code executed");
}

void EndLevel::start() {
    win = false;
    winning = false;
    // Build index 5 gives 4 here, the same offset `complete` uses for the level number in its
    // analytics events.
    levelToUnlock = Engine::current().activeScene().buildIndex() - 1;
}

// The count begins again whenever the component is enabled, so time before that is not part of the
// level's time.
void EndLevel::onEnable() { levelEndTimer = 0; }

void EndLevel::update() {
    levelEndTimer += Time::deltaTime();
    // A ball that came to rest in the doorway while the gate was shut gets no new entry.
    if (win && !winning)
        if (SceneObject* inside = ballInside.get()) complete(*inside);
    if (!winning) return;
    // Moves the ball by position, since `complete` has taken it out of the physics. At 60 frames a
    // second a step is 3 / 60 = 0.05 units, so a ball one unit away needs about 20 frames, well
    // inside the 1.5 s before the door closes.
    SceneObject* b = ball.get();
    if (!b) return;
    const Vec3 from = b->transform().position(), to = transform().position();
    const float dx = to.x - from.x, dy = to.y - from.y, d = std::hypot(dx, dy);
    const float step = kDrawInSpeed * Time::deltaTime();
    // Within one step of the centre the ball is put exactly on it: it can't overshoot and swing
    // back, and the division below never sees a zero distance.
    if (d <= step || d == 0)
        b->transform().setPosition({to.x, to.y, 0});
    else
        b->transform().setPosition({from.x + dx / d * step, from.y + dy / d * step, 0});
}

void EndLevel::onTriggerEnter2D(Collider2D& other) {
    if (other.tag() != "ball") return;
    // Stored before the test of `win`, so that `update` can finish the level if the gate opens
    // around a ball already inside.
    ballInside = Handle<SceneObject>(&other.gameObject());
    if (!win) {
        if (SceneObject* text = GateText.get()) {
            // The text may have been switched off by an earlier `HideGateText`, so it is activated
            // first and then faded in from nothing over a second.
            text->setActive(true);
            if (auto* group = text->getComponent<CanvasGroup>()) {
                Tweens::kill(*group); // a fade-out still running from a quick leave must not switch it off
                group->setAlpha(0);
                Tweens::fade(*group, 1, 1);
            }
        }
        return;
    }
    complete(other.gameObject());
}

void EndLevel::onTriggerExit2D(Collider2D& other) {
    if (other.tag() != "ball") return;
    // Only the remembered ball clears the handle; another object tagged "ball" leaving the trigger
    // does not.
    if (ballInside.get() == &other.gameObject()) ballInside = {};
    if (!win) HideGateText();
}

// Starts from full alpha whatever fade was running, so a ball that leaves halfway through the
// fade-in makes the text jump to full before it fades out over a second. The running tween is
// killed first, or the two would both drive the alpha.
void EndLevel::HideGateText() {
    SceneObject* text = GateText.get();
    if (!text) return;
    text->setActive(true);
    auto* group = text->getComponent<CanvasGroup>();
    if (!group) return;
    Tweens::kill(*group);
    group->setAlpha(1);
    // The callback runs a second later, when the text may be gone with its scene; a handle can be
    // tested then, where a raw pointer could not.
    Handle<SceneObject> h(text);
    Tweens::fade(*group, 0, 1).onComplete([h] {
        if (SceneObject* t = h.get()) t->setActive(false);
    });
}

void EndLevel::complete(SceneObject& entering) {
    // One decision per level: a ball that is bursting, or already in the gate, is not taken in.
    if (winning || HeartsManager::justDead || HeartsManager::stopGame || HeartsManager::lost) return;
    // `Enemy::touch` returns at once while this is set, so hazards can't hurt the ball on its way
    // in. It has to follow the guard above, which reads the same flag.
    HeartsManager::justDead = true;
    HeartsManager::won = true;
    const std::string scene = Engine::current().activeScene().name();
    AnalyticMgr::LogLevelEvent("LEVEL_COMPLETE", scene);
    const int n = Engine::current().activeScene().buildIndex() - 1;
    if (PauseMenu::EasyMode())
        AnalyticMgr::LogEvent("easymode_complete_level_" + std::to_string(n));
    else
        AnalyticMgr::LogEvent("easymode_off_enabled_level_" + std::to_string(n));
    AnalyticMgr::LogLevelTime("LEVEL_" + std::to_string(n) + "_TIME", std::to_string(levelMinutes(levelEndTimer)));
    checkSlowCompletionAchievements();
    Log::debug(levelToUnlock);
    // These defaults stand when there is no `HeartsManager` on the camera: the run then counts as
    // undamaged. `keptHearts` is the stricter of the two, as it also needs `heartsLost` to be 0;
    // it goes to the score, `damaged` to the achievements.
    bool damaged = false, keptHearts = true;
    if (SceneObject* cam = Engine::current().find("Main Camera"))
        if (auto* g = cam->getComponent<HeartsManager>()) {
            damaged = g->isDamaged;
            keptHearts = !g->isDamaged && g->heartsLost == 0;
        }
    checkCompletionAchievements(damaged);
    if (LevelScore* score = Engine::current().findObjectOfType<LevelScore>()) score->win(levelEndTimer, keptHearts);
    if (AudioSource* whistle = Ball::audioSource.get()) whistle->Stop();
    if (doorSpin) doorSpin->Play(transform());
    Prefs& prefs = Engine::current().prefs();
    // Progress only rises: with 7 stored, finishing a level whose value is 4 writes nothing,
    // locally or to the cloud. The cloud copy also needs `cansaveData` to be set and no
    // demonstration running.
    if (prefs.getInt(PrefsKeys::levelReached, 0) < levelToUnlock) {
        prefs.setInt(PrefsKeys::levelReached, levelToUnlock);
        if (GameRemote::canSaveData && !Demonstration::running()) {
            CloudGameService& cloud = Services::cloud();
            cloud.setSavedLevel(levelToUnlock);
            cloud.saveCloud();
        }
    }
    // The delay leaves `update` time to draw the ball in before the door shuts on it.
    invoke("CloseDoor", 1.5f);
    ball = Handle<SceneObject>(&entering);
    if (SceneObject* body = SceneObjectExtensions::GetChild(entering, "idle1"))
        if (auto* a = body->getComponent<Animator>()) a->setBool("rotation", true);
    if (auto* rb = entering.getComponent<Rigidbody2D>()) {
        // With its speed cleared and its body kinematic, gravity and leftover motion no longer
        // work against the positions `update` sets.
        rb->setVelocity({0, 0});
        rb->setBodyType(RigidbodyType2D::Kinematic);
    }
    // Set last, once `ball` is stored: it starts the pull in `update` and makes any further call
    // of `complete` return at its guard.
    winning = true;
}

// Hides the ball before the closing animation starts, then leaves that animation a second before
// the win panel. The panel therefore comes about 2.5 s after the ball was taken in.
void EndLevel::CloseDoor() {
    if (SceneObject* b = ball.get()) b->setActive(false);
    if (doorShout) doorShout->Play(transform());
    if (MusicManager* music = Engine::current().findObjectOfType<MusicManager>()) music->PlayWinMusic();
    if (Animator* a = anim.get()) a->setTrigger("Close");
    invoke("WinUI", 1);
}

void EndLevel::WinUI() {
    if (gameplaySFX) gameplaySFX.audioMixer().SetFloat("GameplaySFXVolume", -80);
    if (SceneObject* panel = levelWonUI.get()) panel->setActive(true);
    // A player who asked for less motion gets the panel without the confetti thrown over it.
    const bool reduceMotion = Engine::current().prefs().getInt(PrefsKeys::ReduceMotion, 0) != 0;
    if (SceneObject* c = confetti.get(); c && !reduceMotion) c->setActive(true);
    // Both prompts need a `GameRemote`; without one the panel still opens. The review request
    // depends on the build index alone, while `ShowRate` applies its own rule to the stored
    // preferences.
    GameRemote* remote = Engine::current().findObjectOfType<GameRemote>();
    if (Engine::current().activeScene().buildIndex() >= 10 && remote) remote->RequestReview();
    if (remote && remote->dataRemote.rateUsAndroid) ShowRate();
    // Set last, so whoever waits on it finds the panel up and the rating prompt already dealt
    // with.
    winShown = true;
}

void EndLevel::ShowRate() {
    Log::debug("show");
    GameRemote* remote = Engine::current().findObjectOfType<GameRemote>();
    if (!remote) return;
    Prefs& prefs = Engine::current().prefs();
    const RateDecision d =
        decideRate(Engine::current().activeScene().buildIndex(), prefs.getInt(PrefsKeys::HasRate, 0) != 0,
                   prefs.getInt(PrefsKeys::HasDenyRate, 0) != 0, prefs.getInt(PrefsKeys::SessionCount, 0),
                   remote->dataRemote.rateUsLevelCount, remote->dataRemote.rateUsSessionCount);
    if (!d.show) return;
    if (!d.markRated) Log::debug("showss");
    // `HasRate` is stored only after the panel has really opened. If it can't be opened, nothing
    // is marked and a later level can ask again.
    if (!openRatePanel()) return;
    if (d.markRated) prefs.setInt(PrefsKeys::HasRate, 1);
}

// Returns false, changing nothing, when the scene has no `PauseMenu` or its `rateUI` is empty.
bool EndLevel::openRatePanel() {
    PauseMenu* menu = Engine::current().findObjectOfType<PauseMenu>();
    SceneObject* panel = menu ? menu->rateUI.get() : nullptr;
    if (!panel) return false;
    panel->setActive(true);
    return true;
}

void EndLevel::checkSlowCompletionAchievements() { Achievements::checkSlowCompletion(levelEndTimer); }

void EndLevel::checkCompletionAchievements(bool damaged) { Achievements::checkCompletion(levelToUnlock, damaged); }

} // namespace bq
