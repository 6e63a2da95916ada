#pragma once
#include "game/ball/Ball.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "support/TestEngine.hpp"

namespace bq::test {

/// A ball with no gravity moved by hand, and a camera; `Ball::restingUnaimed` as a resting ball has it.
struct RigScene {
    TestEngine t{{"PhysicsSystem"}};
    SceneObject& ball = t.make("Ball");
    SceneObject& cam = t.make("Main Camera");
    RigScene() {
        Ball::restingUnaimed = true;
        ball.setTag("ball");
        ball.addComponent<Rigidbody2D>().setGravityScale(0);
        ball.addComponent<CircleCollider2D>();
        cam.transform().setPosition({0, 0, -260.5f});
    }
};

} // namespace bq::test
