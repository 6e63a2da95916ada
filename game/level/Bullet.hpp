#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Vec2.hpp"

namespace bq {

/// A projectile: flies straight to 0.1 below where its target stood when fired, then goes back
/// to the pool on the next frame.
class Bullet : public Component {
public:
    Vec2 aPosition1;

    void update() override;
    void set(float speedd, Transform& targ);

private:
    float speed = 0;
    Vec2 aa;
    bool fired = false;
};

} // namespace bq
