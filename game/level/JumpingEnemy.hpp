#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class Rigidbody2D;

/// A plain hopper: jumps straight up every `interval` seconds while it stands on ground.
class JumpingEnemy : public Component {
public:
    float interval = 2;
    float Force = 10;
    bool randomRange = false;
    float RandomMin = 0, RandomMax = 0;
    bool onground = true;

    void start() override;
    void update() override;
    void onCollisionEnter2D(const Collision2D& collision) override;

private:
    float timer = 0;
    Handle<Rigidbody2D> rb;
};

} // namespace bq
