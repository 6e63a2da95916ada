#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

/// A patrol between two markers: it heads for one, and turns once nearer than `turnDistance`.
class PatrolWalker : public Component {
public:
    Handle<SceneObject> leftMarker, rightMarker;
    float turnDistance = 10;
    float speed = 5;
    bool SwapSprite = false;

    void start() override;
    void update() override;

    [[nodiscard]] bool headingRight() const { return towardsRight; }

private:
    bool towardsRight = true;
    bool moving = true;
};

} // namespace bq
