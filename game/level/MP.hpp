#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Makes whatever collides with its platform a child of it, keeping the world position; nothing
/// undoes it. (Shares this file with `MP`: its name differs from `MovingPlatform` only in case.)
class Movingplatform : public Component {
public:
    void onCollisionEnter2D(const Collision2D& collision) override;
};

/// `Movingplatform`, and the other object moves to layer 5.
class MP : public Component {
public:
    static constexpr int kLayer = 5;
    void onCollisionEnter2D(const Collision2D& collision) override;
};

} // namespace bq
