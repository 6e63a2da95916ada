#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class SkeletonAnimation;
class TrackEntry;

/// A cloud that bursts and re-forms on a fixed timer from the level's start, whatever the ball
/// does; its picture is a skeletal animation (track 2 the whole cloud's loop, track 1 one-shots).
class CloudPlatform : public Component {
public:
    float explodeTime = 0;  // authored: seconds whole before the burst
    float reappearTime = 0; // authored: seconds burst before it re-forms
    float timer = 0;
    bool exploded = false;
    Handle<SkeletonAnimation> skeletonAnimation; // authored
    std::string idle, explode, reverse;          // authored animation names

    void update() override;

    [[nodiscard]] bool GetExplore() const { return exploded; }
    void AddAnimation(const std::string& animation);
    void OnSkeletonAnimationComplete(TrackEntry& entry);

private:
    [[nodiscard]] SkeletonAnimation* skeleton();
    bool skeletonLogged_ = false; // a missing picture is said once, not every burst
};

} // namespace bq
