#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

class AudioData;
class SkeletonAnimation;
class TrackEntry;

/// A shooter: every `time` seconds it spits a pooled projectile, at its fixed aim point or, when
/// not `staticShooting`, at the ball while the ball is inside its trigger.
class ShootingManager : public Component {
public:
    static constexpr float kFireDelay = 0.5f;

    Handle<SceneObject> projectile;
    Handle<SceneObject> firePoint;
    float speed = 2;
    float time = 2;
    bool staticShooting = true;
    Handle<SceneObject> staticShootingPosition;
    Handle<SceneObject> target;
    Handle<SkeletonAnimation> skeletonAnimation;
    std::string idle, shooting;
    std::shared_ptr<AudioData> snailSpit;

    void start() override;
    void update() override;
    void onTriggerEnter2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;

    void shootprojectile();
    void AddAnimation(const std::string& animation);
    void OnSkeletonAnimationComplete(TrackEntry& entry);

    [[nodiscard]] float timerValue() const { return timer; }

private:
    [[nodiscard]] bool visible() const;

    float timer = 0;
    bool shoot = false;
    bool broken = false;
    bool animationReported = false;
    Handle<SceneObject> ballController;
};

} // namespace bq
