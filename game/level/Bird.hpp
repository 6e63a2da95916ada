#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

class Animator;
class AudioData;
class SkeletonAnimation;

/// A bird, the level's collectible: the ball frees it, it smiles, flies off diagonally, bursts in
/// a flash at 1.5 s and adds its points to the count that opens the gate.
class Bird : public Component {
public:
    static constexpr float kBurstAfter = 1.5f;

    int points = 3;
    float time = 0;
    Handle<SkeletonAnimation> skeletonAnimation;
    std::string idle, smile;
    Handle<SceneObject> particle, flash, glow, animate;
    std::shared_ptr<AudioData> beeCollision, beeExplode;

    void start() override;
    void update() override;
    void onTriggerEnter2D(Collider2D& other) override;

    void disappear();
    /// Achievement hook; filled when the achievements exist.
    void checkBirdAchievements();

    [[nodiscard]] bool collected() const { return !waiting; }

private:
    bool waiting = true;
    float timer = 0;
    Handle<Animator> anim;
};

} // namespace bq
