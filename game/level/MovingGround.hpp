#pragma once
#include "platform/core/Component.hpp"

namespace bq {

/// Parents the ball on a three-dimensional collision and unparents it when that ends. The world
/// is 2D, so nothing delivers these callbacks today; a 3D physics layer would call them.
class MovingGround : public Component {
public:
    void onCollisionEnter(SceneObject& other);
    void onCollisionExit(SceneObject& other);
};

} // namespace bq
