#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

class Animator;
class AudioData;
class Rigidbody2D;
class SkeletonAnimation;
class TrackEntry;

/// An enemy pinned to its spot that is thrown up every `time` seconds (offset by `deSync`) and
/// snapped back onto the spot once it falls within 0.1 above it.
class Hopper : public Component {
public:
    float time = 0;
    float deSync = 0;
    float Jsync = 0;
    float jump = 0;
    std::shared_ptr<AudioData> enemyJumpUP, enemyJumpDOWN;
    Handle<SkeletonAnimation> skeletonAnimation;
    std::string jumping;

    void start() override;
    void fixedUpdate() override;

    void AddAnimation(const std::string& animation);
    void OnSkeletonAnimationComplete(TrackEntry& entry);

    [[nodiscard]] bool inAir() const { return hasJumped; }

private:
    float timer = 0;
    Vec3 startPosition;
    Handle<Rigidbody2D> rb;
    Handle<Animator> anim;
    bool snappedBack = false;
    bool hasJumped = false;
};

} // namespace bq
