#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

/// A projectile: flies straight to 0.1 below where its target stood when fired, then goes back
/// to the pool on the next frame.
class Bullet : public Component {
public:
    Vec2 targetPoint;

    void update() override;
    void set(float newSpeed, Transform& target);

private:
    float speed = 0;
    Vec2 currentPoint;
    bool fired = false;
};

} // namespace bq
