#pragma once
#include <memory>
#include <string>

#include "game/ball/KeyAim.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

class Animator;
class AudioData;
class AudioSource;
class AudioSourceController;
class Rigidbody2D;
namespace BallTrajectory {
class TrajectoryController;
}

/// The player's ball: a touch that begins on the catch area and is dragged away stretches the
/// arrow; the release launches the ball along the reversed drag. Keys and gamepads aim the resting
/// ball too (`KeyAim`), through the same arrow, preview and launch as the drag that pulls alike. Between launches it
/// clamps the ball's speed, measures falls, stops weak landings dead and drives the idle circle and sounds.
class Ball : public Component {
public:
    /// The ball accepts aiming input.
    static inline bool canMove = true;
    /// The ball rests on the ground and no aim has begun since it last landed.
    static inline bool restingUnaimed = true;
    /// A jump pad launched the ball and it has not landed yet.
    static inline bool jumping = false;
    /// The ball's own audio source (the falling whistle).
    static inline Handle<AudioSource> audioSource;

    static constexpr float kMaxAim = 5;     // world units of drag that count
    static constexpr float kMaxForce = 950; // per axis
    static constexpr float kMaxSpeedX = 20; // world units per second
    static constexpr float kMaxSpeedUp = 50;
    static constexpr float kMaxSpeedDown = 20;

    // Authored or found at start; other Parts reach the body and the animated body.
    Handle<Rigidbody2D> rb;
    Handle<SceneObject> circle;
    Handle<SceneObject> Arrow;
    Handle<SceneObject> camera;
    float ScaleArrow = 1;
    std::string tagName;
    float shootingPower = 10; // force per world unit of aim
    float max = 5;            // upper bound of the aim, world units
    float FallingDown = -10;  // downward speed above which a fall is hard
    Handle<SceneObject> area;
    Handle<SceneObject> firstHand;
    std::shared_ptr<AudioData> ballJumpUP, ballJumpDOWN, arrowStretchSound;
    AudioMixerGroup arrowBus;
    // Correction of the aim for the ball's movement since touch-down (its position then minus now).
    float ballMovedX = 0, ballMovedY = 0;
    float ballNowX = 0, ballNowY = 0;

    void start() override;
    void update() override;
    void onCollisionEnter2D(const Collision2D& collision) override;
    void onCollisionStay2D(const Collision2D& collision) override;

    /// Starts the arrow's looping stretch sound, silent until an aim; a loop already playing
    /// is stopped first, so one plays however often this is called.
    void CheckAudio();
    /// Disarms: no velocity, no arrow, no arrow sound.
    void ResetArrow();
    /// Silences the arrow sound.
    void RemoveNoise();

    /// The aiming arrow is drawn this frame: it is active, not shrunk to nothing, and some part shows.
    [[nodiscard]] bool arrowShown() const;
    /// The drawn arrow from its tail to its tip, world units; 0 when it is not shown.
    [[nodiscard]] float arrowLength() const;

    // Achievement checks; filled when the achievements exist.
    void checkJumpCountForAchievements();
    void checkFallAchievements();

private:
    friend struct BallFields;
    friend struct BallInspector; // tests

    [[nodiscard]] float speed() const;
    [[nodiscard]] Vec2 launchForce() const;
    void Release();
    void Aim();
    /// Shows the arrow, the sound and the preview for `shooting` and `radius`.
    void showAim();
    /// Takes the aim of the keys or gamepad: shows it, or launches when asked; false when they hold none.
    bool aimByKeys();
    /// The drag from the aim's start to the finger, against the ball: sets `shooting` and `radius`.
    void measureDrag();
    void setArrowScale(float s);
    void setMixer(const char* parameter, float value);
    void hardLanding();
    [[nodiscard]] bool wired() const;

    Handle<BallTrajectory::TrajectoryController> trajectoryController;
    float radius = 0;
    bool aiming = false;
    bool onGround = false;
    float lastLaunchDrag = 0;
    float flightSpeed = 0;
    Vec2 shooting;
    bool touchOnBall = false;
    bool flewSinceAim = true;
    Handle<Animator> anim;
    bool FallingDownBool = false;
    Handle<SceneObject> idleCircle;
    float startZ = 0;
    bool hasJumped = false;
    bool fallFlag = false;
    float a = 0;
    Vec2 pointerNow;
    Vec2 touchDownPoint;
    float touchDownBallX = 0, touchDownBallY = 0; // the ball's position at touch-down
    float fallLength = 0;
    bool isStartingFallPointFound = false, calculatingFall = false;
    float fallStartPoint = 0;
    bool wiredLogged_ = false;
    Handle<AudioSourceController> stretchLoop_; // the one stretch loop playing
    KeyAim keyAim_;
    bool keyAimed_ = false; // the armed aim is the keys', not the pointer's
};

} // namespace bq
