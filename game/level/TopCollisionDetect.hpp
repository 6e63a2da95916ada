#pragma once
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

class AudioData;
class AudioSource;
class BoxCollider2D;
class CloudPlatform;

/// A top that is solid only while the ball is above it; in cloud mode it follows a `CloudPlatform`
/// instead (solid until 0.5 s into a burst) and counts landings on clouds in "CloudLandOn".
/// Works on the box collider of its own object.
class TopCollisionDetect : public Component {
public:
    /// The ball must be this far above the platform's own y for the top to hold (world units).
    static constexpr float kThreshold = 1.35f;

    Handle<SceneObject> ball;
    bool isFloatingPlatform = false; // authored
    float platformPosition = 0;
    float ballPosition = 0;
    bool useForCloud = false;              // authored
    Handle<CloudPlatform> cloud;           // authored, cloud mode only
    std::shared_ptr<AudioData> cloudSound; // authored
    Handle<AudioSource> audioSource;       // authored; switched off, never played
    bool playedOne = false;
    bool canAdd = true;

    void start() override;
    void update() override;
    void onCollisionEnter2D(const Collision2D& collision) override;
    void onCollisionExit2D(const Collision2D& collision) override;

    void DelayCollider();
    void SetAdd();
    /// The cloud-landing achievement check; the achievements fill it in.
    void CheckAchievement();

private:
    [[nodiscard]] BoxCollider2D* box(const char* callback);
    // Each missing reference is logged once, not every frame, and one does not hide another.
    bool boxLogged_ = false;
    bool cloudLogged_ = false;
    bool ballLogged_ = false;
};

} // namespace bq
