/*
 * Turns a drag or a key aim into a launch of the ball and follows its flight and landing. Each
 * frame update limits the velocity, measures falls and drives the animator and whistle, then gives
 * input to Aim while a touch is held, else to aimByKeys, and to Release when the keys hold no aim.
 * Both kinds of aim fill shooting and radius, which showAim and launchForce read, so they share
 * one arrow and one launch. Landings arrive through onCollisionEnter2D, which relies on values
 * left by earlier frames, such as flightSpeed and lastLaunchDrag. The parts found in start must
 * all be present before update takes input.
 */
#include "game/ball/Ball.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/audio/AudioData.hpp"
#include "game/audio/AudioListenerManager.hpp"
#include "game/audio/AudioSourceController.hpp"
#include "game/ball/TrajectoryController.hpp"
#include "game/ball/TutorialHand.hpp"
#include "game/camera/FollowCamera.hpp"
#include "game/common/LifetimeCounter.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/common/SceneObjectExtensions.hpp"
#include "game/level/LevelScore.hpp"
#include "game/lives/HeartsManager.hpp"
#include "game/services/Achievements.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace bq {

struct BallFields {
    static void describe(TypeBuilder<Ball>& type) {
        type.field("trajectoryController", &Ball::trajectoryController)
            .field("circle", &Ball::circle)
            .field("Arrow", &Ball::Arrow)
            .field("ScaleArrow",
                   [](Ball& k, const nlohmann::json& j, LoadContext& ctx) {
                       fromJson(j, k.ScaleArrow, ctx);
                       if (k.ScaleArrow == 0)
                           throw FieldError("must not be 0: the arrow's scale is the aim divided by it");
                   })
            .field("tagName", &Ball::tagName)
            .field("shootingPower", &Ball::shootingPower)
            .field("max", &Ball::max)
            .field("FallingDown", &Ball::FallingDown)
            .field("area", &Ball::area)
            .field("firstHand", &Ball::firstHand)
            .field("ballJumpUP", &Ball::ballJumpUP)
            .field("ballJumpDOWN", &Ball::ballJumpDOWN)
            .field("arrowStretchSound", &Ball::arrowStretchSound)
            .field("arrowBus", &Ball::arrowBus)
            .method("CheckAudio", &Ball::CheckAudio)
            .method("ResetArrow", &Ball::ResetArrow)
            .method("RemoveNoise", &Ball::RemoveNoise);
    }
};

BQ_COMPONENT(Ball) {
    type.oldName("Krug");
    BallFields::describe(type);
}

// Writes nothing without an engine or a tagged ball. A ball without a body reports zero velocity,
// and the arrow entry appears only when the tagged object carries a Ball.
BQ_REPORT_SECTION(report) {
    Engine* engine = Engine::tryCurrent();
    SceneObject* ball = engine ? engine->findWithTag("ball") : nullptr;
    if (!ball) return;
    const Vec3 p = ball->transform().position();
    const Rigidbody2D* body = ball->getComponent<Rigidbody2D>();
    const Vec2 v = body ? body->velocity() : Vec2{};
    report["ball"] = {{"x", p.x}, {"y", p.y}, {"vx", v.x}, {"vy", v.y}};
    if (const Ball* k = ball->getComponent<Ball>())
        report["ball"]["arrow"] = {{"shown", k->arrowShown()}, {"length", k->arrowLength()}};
}

namespace {
constexpr const char* kArrowPitch = "ArrowPitch";
constexpr const char* kArrowVolume = "ArrowVolume";
constexpr float kSilent = -80; // dB

std::mt19937& whistleDraws() {
    static std::mt19937 random(62); // seeded so that headless runs repeat
    return random;
}

// Gives the origin when there is no main camera. Points that are subtracted from each other must
// use the same depth: the drag uses 0 at both ends, while the hit test in Aim uses 10.
Vec2 pointerWorld(float depth) {
    const Camera* cam = Camera::main();
    if (!cam) return {};
    return cam->screenToWorldPoint(Vec3(Input::mousePosition(), depth)).xy();
}
} // namespace

float Ball::speed() const { return rb ? rb->velocity().length() : 0.0f; }

// Pushes against the drag, with a strength of radius times shootingPower. A drag of (3, -4) has
// direction (0.6, -0.8); with radius 5 and power 100 the force is (-300, 400) before the limits.
// Each axis is limited by itself, so a force over the limit can also change its angle.
Vec2 Ball::launchForce() const {
    const Vec2 n = shooting.normalized();
    return {std::clamp(-n.x * radius * shootingPower, -kMaxForce, kMaxForce),
            std::clamp(-n.y * radius * shootingPower, -kMaxForce, kMaxForce)};
}

void Ball::setArrowScale(float s) {
    if (SceneObject* arrow = Arrow.get()) arrow->transform().setLocalScale({s, s, s});
}

void Ball::setMixer(const char* parameter, float value) { arrowBus.audioMixer().SetFloat(parameter, value); }

// Names the first missing part and logs once per ball, though update asks every frame. The parts
// are handles that can become empty later, so the check is not a matter for start alone.
bool Ball::wired() const {
    const char* missing = !circle       ? "circle"
                          : !Arrow      ? "Arrow"
                          : !rb         ? "rb (the ball's Rigidbody2D)"
                          : !anim       ? "anim (the Animator on circle)"
                          : !idleCircle ? "idleCircle (child \"Circle\" of circle)"
                          : !camera     ? "camera (\"Main Camera\")"
                                        : nullptr;
    if (!missing) return true;
    if (!wiredLogged_) {
        Log::error("Ball on \"", gameObject().name(), "\": ", missing, " is missing; the ball takes no input");
        const_cast<Ball*>(this)->wiredLogged_ = true;
    }
    return false;
}

// Finds the parts that wired checks, and centres the circle and the arrow on the ball as its
// children so that they move with it. The check is also run here, so a missing part is logged at
// the start and not at the first input.
void Ball::start() {
    if (SceneObject* arrowHolder = Engine::current().find("Strijela"); arrowHolder && arrowHolder->childCount() >= 2)
        arrowHolder->child(1)->setActive(true);
    else
        Log::error("Ball on \"", gameObject().name(), "\": \"Strijela\" with at least two children is missing");
    FollowCamera::following = true;
    if (SceneObject* c = circle.get()) anim = Handle<Animator>(c->getComponent<Animator>());
    camera = Handle<SceneObject>(Engine::current().find("Main Camera"));
    if (SceneObject* c = circle.get()) {
        c->setParent(&gameObject(), true);
        c->transform().setLocalPosition({0, 0, 0});
        idleCircle = Handle<SceneObject>(SceneObjectExtensions::GetChild(*c, "Circle"));
    }
    if (SceneObject* arrow = Arrow.get()) {
        arrow->setParent(&gameObject(), true);
        arrow->transform().setLocalPosition({0, 0, 0});
    }
    if (auto* line = gameObject().getComponent<LineRenderer>()) line->useWorldSpace = false;
    rb = Handle<Rigidbody2D>(gameObject().getComponent<Rigidbody2D>());
    audioSource = Handle<AudioSource>(gameObject().getComponent<AudioSource>());
    // The depth that update puts the ball back on whenever something has moved it in z.
    startZ = transform().position().z;
    CheckAudio();
    (void)wired();
    // Parts the ball plays on without, but a level should have: say which, once.
    if (!audioSource) Log::error("Ball on \"", gameObject().name(), "\": no AudioSource (the falling whistle)");
    if (!gameObject().getComponent<LineRenderer>())
        Log::error("Ball on \"", gameObject().name(), "\": no LineRenderer");
    if (!arrowBus) Log::error("Ball on \"", gameObject().name(), "\": field \"arrowBus\" is not set");
}

void Ball::CheckAudio() {
    // Stops the earlier loop first, so a repeated call does not leave two playing. Aiming does not
    // start this sound again; it only moves the pitch and volume parameters of the mixer.
    if (AudioSourceController* playing = stretchLoop_.get()) playing->Stop();
    stretchLoop_ = {};
    if (arrowStretchSound) stretchLoop_ = arrowStretchSound->Play(transform());
    setMixer(kArrowPitch, 0);
    setMixer(kArrowVolume, 0);
}

// Drops an aim without launching: with aiming cleared, a following Release adds no force. The
// ball's own motion is stopped too. keyAimed_ is left alone, so callers that drop a key aim clear
// it themselves.
void Ball::ResetArrow() {
    if (rb) rb->setVelocity({0, 0});
    setMixer(kArrowVolume, kSilent);
    aiming = false;
    radius = 0;
    setArrowScale(0);
}

void Ball::RemoveNoise() { setMixer(kArrowVolume, kSilent); }

// Measures from the lowest to the highest end of the visible parts, gaps included. Parts spanning
// 0 to 2.5 and 2 to 4 along the axis give 4. Disabled or fully transparent parts do not count, and
// an arrow scaled to 0 gives 0.
float Ball::arrowLength() const {
    const SceneObject* arrow = Arrow.get();
    if (!arrow || !arrow->activeInHierarchy()) return 0;
    std::vector<SpriteRenderer*> parts;
    arrow->getComponentsInChildren<SpriteRenderer>(parts);
    // Each part's ends along the arrow's own axis, measured from the arrow's origin.
    const Vec2 origin = arrow->transform().position().xy();
    const Vec2 axis = arrow->transform().up();
    bool any = false;
    float tail = 0, tip = 0;
    for (const SpriteRenderer* part : parts) {
        if (!part->enabled() || part->color.a == 0) continue;
        const float half = part->sprite.shape.size.y / 2;
        for (const float end : {-half, half}) {
            const Vec2 d = part->transform().transformPoint({0, end}) - origin;
            const float along = d.x * axis.x + d.y * axis.y;
            // The first end replaces the starting zeros. Otherwise a single part spanning 2 to 4
            // would be measured from the origin and give 4 instead of 2.
            tail = any ? std::min(tail, along) : along;
            tip = any ? std::max(tip, along) : along;
            any = true;
        }
    }
    return any ? tip - tail : 0;
}

bool Ball::arrowShown() const { return arrowLength() > 1e-4f; }

void Ball::update() {
    // Each frame begins by passing no force; showAim passes one later in the same frame while an
    // aim is within max.
    if (trajectoryController) trajectoryController->ApplyVelocity(std::nullopt);
    if (HeartsManager::justDead || !canMove) return;
    if (!wired()) return;
    Prefs& prefs = Engine::current().prefs();
    Transform& t = transform();

    Vec2 v = rb->velocity();
    v.x = std::clamp(v.x, -kMaxSpeedX, kMaxSpeedX);
    v.y = std::clamp(v.y, -kMaxSpeedDown, kMaxSpeedUp);
    rb->setVelocity(v);

    // A fall begins once the ball drops faster than 1, so slow sinking is not measured, and ends
    // when it no longer moves down.
    if (v.y < -1 && !isStartingFallPointFound && !calculatingFall) {
        fallStartPoint = t.position().y;
        isStartingFallPointFound = true;
        calculatingFall = true;
    }
    if (v.y >= 0 && calculatingFall) {
        fallLength = fallStartPoint - t.position().y;
        // Keeps the longest fall, not a sum, in units of 1/50: from y 12 down to y 4.5 is 7.5,
        // stored as 375 if the stored value is lower. The achievement check runs after every
        // measured fall, record or not.
        if (prefs.getFloat(PrefsKeys::TotalFallLength, 0) < fallLength * 50)
            prefs.setFloat(PrefsKeys::TotalFallLength, fallLength * 50);
        isStartingFallPointFound = false;
        calculatingFall = false;
        checkFallAchievements();
    }

    AudioListenerManager::SetAudioListenerPos(t);

    const AnimatorStateInfo state = anim->getCurrentAnimatorStateInfo(0);
    // Between these two tests lies a band, idle with a speed above 0.01 and up to 5, where the
    // idle circle stays as it was and does not flicker.
    if (!state.isName("Idle") || speed() > 5) {
        idleCircle->setActive(false);
    } else if (!jumping && speed() <= 0.01f) {
        idleCircle->setActive(true);
        anim->setBool("jump", false);
    }

    if (const Vec3 p = t.position(); p.z != startZ) t.setPosition({p.x, p.y, startZ});

    // Latched until the landing, because by then the fall speed may be gone from the body;
    // onCollisionEnter2D uses it up.
    if (v.y < -FallingDown) FallingDownBool = true;

    if (v.y < -1 && fallFlag) {
        // Draws 1 to 49, for a pitch between about 0.82 and 1.59. The draw happens even with sound
        // off, so the switch does not shift the later draws. fallFlag, set by Release, limits this
        // to once per launch.
        const int k = std::uniform_int_distribution<int>(1, 49)(whistleDraws());
        if (AudioSource* whistle = audioSource.get()) {
            whistle->pitch = static_cast<float>(k) / 62.0f + 0.8f;
            if (prefs.getString(PrefsKeys::SFX_State, PrefsKeys::On) == PrefsKeys::On) whistle->Play();
        }
        fallFlag = false;
    }

    // The body's animator also hears whether the ball is down, so it spins for the whole flight
    anim->setBool("grounded", onGround);
    if (onGround) {
        fallFlag = false;
        anim->setBool("jump", false);
        if (state.isName("jump")) {
            anim->setBool("jump", false);
            // Held where it landed while the landing plays.
            if (lastLaunchDrag < 4 || flightSpeed < 6) rb->setVelocity({0, 0});
        }
        // Set only for a ball that has come down from a flight and has not been aimed since;
        // starting a new aim clears both flags.
        if (flewSinceAim) restingUnaimed = true;
    } else {
        flewSinceAim = true;
        restingUnaimed = false;
    }

    // Keeps the last speed seen in the air. The landing tests need it, since the contact itself
    // may already have changed the body's velocity.
    if (!onGround) flightSpeed = speed();

    if (Input::getMouseButtonUp()) {
        setMixer(kArrowVolume, kSilent);
        TutorialHand::touching = false;
    }
    if (Input::getMouseButtonDown()) {
        // The drag is measured against the ball, not the screen: a camera gliding past a resting
        // ball must not bend the shot, and a ball carried by a platform takes its aim along.
        touchDownBallX = t.position().x;
        touchDownBallY = t.position().y;
    }
    if (Input::getMouseButton()) {
        // A touch takes over from the keys: their aim is dropped, not launched.
        if (keyAimed_) ResetArrow();
        keyAim_.cancel();
        keyAimed_ = false;
        // Release is skipped while the button is held. On the first frame without it, control
        // falls through to the code below, and that is what fires the shot.
        Aim();
        return;
    }
    if (!aimByKeys()) Release();
}

// Returns true when the keys own this frame, so update must not call Release itself. A dropped key
// aim is reset before false is returned, or the Release that follows would launch it.
bool Ball::aimByKeys() {
    // At rest, as a drag's aim waits for: a ball placed on the ground has met no landing yet.
    const bool ready = !touchOnBall && speed() < 0.01f;
    const KeyAim::Step step = keyAim_.update(Time::deltaTime(), ready, max);
    if (step == KeyAim::Step::Idle) {
        if (keyAimed_) {
            ResetArrow();
            TutorialHand::touching = false;
        }
        keyAimed_ = false;
        return false;
    }
    if (!keyAimed_) {
        idleCircle->setActive(false);
        TutorialHand::touching = true;
        restingUnaimed = false;
        flewSinceAim = false;
        keyAimed_ = true;
    }
    // shooting holds a drag, which launchForce turns round, so the wanted launch is negated here:
    // a launch of (1, 2) is stored as (-1, -2).
    shooting = -keyAim_.launch();
    radius = std::clamp(shooting.length(), 0.0f, kMaxAim);
    showAim();
    if (step == KeyAim::Step::Aiming) return true;
    setMixer(kArrowVolume, kSilent);
    TutorialHand::touching = false;
    // keyAimed_ must still be true during this call. Otherwise Release would measure the drag from
    // the pointer and overwrite the aim of the keys.
    Release();
    keyAimed_ = false;
    return true;
}

// Launches only when showAim has set aiming, so letting go while the ball still moves fires
// nothing. It also runs on idle frames, where it just keeps the arrow at scale 0.
void Ball::Release() {
    touchOnBall = false;
    if (aiming) {
        // Where the finger lets go is the shot, even when the view moved since the last aim frame.
        if (!keyAimed_) measureDrag();
        if (radius > max) radius = max;
        // Moving platforms adopt the ball; the launch frees it
        gameObject().setParent(nullptr, true);
        // Must come before radius is cleared below, since launchForce reads it.
        rb->addForce(launchForce(), ForceMode2D::Force);
        FollowCamera::following = true;
        anim->setBool("jump", true);
        if (SceneObject* hand = firstHand.get()) hand->setActive(false);
        Prefs& prefs = Engine::current().prefs();
        // Counted before the achievement check, so that this launch is included.
        LifetimeCounter::increment(prefs, PrefsKeys::JumpCount);
        ++LevelScore::shots;
        checkJumpCountForAchievements();
        lastLaunchDrag = radius;
        aiming = false;
        onGround = false;
        hasJumped = true;
        fallFlag = true;
        radius = 0;
        setArrowScale(0);
        if (ballJumpUP) ballJumpUP->Play(transform());
    }
    aiming = false;
    radius = 0;
    setArrowScale(0);
}

void Ball::measureDrag() {
    pointerNow = pointerWorld(0);
    ballNowX = transform().position().x;
    ballNowY = transform().position().y;
    // Less the ball's own movement since touch-down (a carrying platform), so only the finger's counts.
    ballMovedX = touchDownBallX - ballNowX;
    ballMovedY = touchDownBallY - ballNowY;
    // With a touch at (2, 1), a pointer now at (1, -1) and a ball carried from (0, 0) to (0.5, 0),
    // the drag is (-1, -2) plus (-0.5, 0), so (-1.5, -2) with length 2.5.
    shooting = pointerNow - touchDownPoint + Vec2{ballMovedX, ballMovedY};
    radius = std::clamp(shooting.length(), 0.0f, kMaxAim);
}

void Ball::Aim() {
    const Vec2 w = pointerWorld(10);
    const Collider2D* hit = Physics2D::overlapPoint(w);
    // An aim can begin only in the frame of the press, and only over the area. Dragging onto it
    // later does nothing until the next press.
    if (hit && hit->gameObject().compareTag("area") && Input::getMouseButtonDown()) {
        idleCircle->setActive(false);
        TutorialHand::touching = true;
        touchDownPoint = pointerWorld(0);
        restingUnaimed = false;
        touchOnBall = true;
        flewSinceAim = false;
    }
    // The aim waits, still held, until the ball is at rest
    if (!touchOnBall || !(speed() < 0.01f)) return;
    measureDrag();
    showAim();
}

void Ball::showAim() {
    rb->setIsKinematic(false);
    aiming = true;
    // Past max the arrow stops growing and the trajectory gets no force, but the shot stays
    // possible: Release launches it with radius held at max.
    const bool withinMax = !(radius > max);
    if (!withinMax) {
        radius = max;
        a = max;
    } else {
        a = radius;
        setArrowScale(a / ScaleArrow);
    }
    // The scale is still the previous frame's when the drag first passes max
    const float s = Arrow->transform().localScale().x;
    // A longer arrow sounds higher and louder. A radius of 3 with ScaleArrow 2 gives scale 1.5, so
    // pitch 1.125 and volume -2 dB.
    setMixer(kArrowPitch, s * 0.25f + 0.75f);
    setMixer(kArrowVolume, s * 4 - 8);
    setArrowScale(a / ScaleArrow);
    // Up along the drag, then turned round to point along the launch
    const float up = std::atan2(-shooting.x, shooting.y) * 180.0f / 3.14159265358979f;
    // A drag to (-2, 0) gives 90 degrees, which points the arrow's up axis left along the drag;
    // adding 180 turns it right, the way the ball will go.
    Arrow->transform().setRotation(up + 180.0f);
    if (withinMax && trajectoryController) trajectoryController->ApplyVelocity(launchForce());
}

void Ball::onCollisionEnter2D(const Collision2D& collision) {
    if (collision.tag() != tagName) return;
    if (!wired()) return;
    jumping = false;
    // Needs an earlier launch and a hidden idle circle, so a ball settling at the start of a level
    // makes no landing sound.
    if (hasJumped && !idleCircle->activeSelf() && ballJumpDOWN) ballJumpDOWN->Play(transform());
    anim->setBool("jump", false);
    if (FallingDownBool) {
        // Cleared before the damage, so one fall is charged at one landing only.
        FallingDownBool = false;
        hardLanding();
    }
    onGround = true;
    if (AudioSource* whistle = audioSource.get()) whistle->Stop();
    if (collision.tag() == "ground") {
        anim->setBool("jump", false);
        if (FollowCamera* follow = camera->getComponent<FollowCamera>())
            follow->SetOffset(collision.name() == "platformaGore" ? -1.0f : 0.4f);
    }
    // A weak launch or a slow landing stops dead; a strong one rolls on
    if (lastLaunchDrag < 4 || flightSpeed < 6) rb->setVelocity({0, 0});
}

void Ball::onCollisionStay2D(const Collision2D& collision) {
    if (collision.tag() == "ground" && anim) anim->setBool("jump", false);
}

// The hearts are kept by a component on the main camera; without it a hard landing costs nothing.
void Ball::hardLanding() {
    // A hard landing goes through the hit cooldown: `fall` lets it pass.
    SceneObject* cam = camera.get();
    HeartsManager* manager = cam ? cam->getComponent<HeartsManager>() : nullptr;
    if (!manager) return;
    manager->fall = true;
    manager->takeDamage(5, false);
}

void Ball::checkJumpCountForAchievements() { Achievements::checkCounter(PrefsKeys::JumpCount); }

void Ball::checkFallAchievements() { Achievements::checkFall(); }

} // namespace bq
