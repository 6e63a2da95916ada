#pragma once
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

class AudioData;

/// Deals a hazard's damage to the ball through the hearts manager on "Main Camera": spikes,
/// saws, enemy bodies and projectiles. A hazard that is not spikes offers a hit at most every 0.3 s.
class Enemy : public Component {
public:
    static constexpr float kRehit = 0.3f;

    int damage = 0;
    bool isSpikes = false;
    bool bullet = false;
    std::shared_ptr<AudioData> sawSound;
    Handle<SceneObject> camera;

    void start() override;
    void onTriggerEnter2D(Collider2D& other) override;
    void onTriggerStay2D(Collider2D& other) override;

    void AllowHit();

private:
    void touch(Collider2D& other);
    bool hitRecently = false;
};

} // namespace bq
