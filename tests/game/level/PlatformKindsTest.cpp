// The small platforms: trampoline, one-way flip, updraft, carrier and the path traveller.
#include <gtest/gtest.h>

#include "game/ball/Ball.hpp"
#include "game/level/CarryOnContact.hpp"
#include "game/level/Path.hpp"
#include "game/level/PathTraveller.hpp"
#include "game/level/Platform.hpp"
#include "game/level/Trampoline.hpp"
#include "game/level/Updraft.hpp"
#include "game/level/VerticalPlatform.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/PlatformEffector2D.hpp"
#include "tests/game/level/LevelTestSupport.hpp"

namespace bq {
namespace {

TEST(Trampoline, ThrowsAlongItsUpAndReArmsAfterItsTime) {
    test::TestEngine t({"PhysicsSystem"});
    SceneObject& ball = test::makeBall(t, {0, 5}, 0);
    auto& rb = *ball.getComponent<Rigidbody2D>();
    SceneObject& pad = t.make("pad");
    pad.transform().setRotation(-90); // its up points along +x
    pad.addComponent<Animator>().controller = "trampoline.json";
    auto& j = pad.addComponent<Trampoline>();
    j.time = 0.5f;
    j.JumpPower = 100;
    t.frames(1);
    Ball::jumping = false;

    rb.setVelocity({0, -3});
    j.onTriggerEnter2D(*ball.getComponent<CircleCollider2D>());
    t.frames(2);
    EXPECT_TRUE(Ball::jumping);
    EXPECT_NEAR(rb.velocity().x, 100 * Time::fixedDeltaTime() / rb.mass(), 1e-3);
    EXPECT_NEAR(rb.velocity().y, 0, 1e-4);

    // Disarmed: a ball that comes back within `time` passes unaffected.
    t.seconds(0.3f);
    rb.setVelocity({0, -3});
    j.onTriggerEnter2D(*ball.getComponent<CircleCollider2D>());
    t.frames(2);
    EXPECT_NEAR(rb.velocity().y, -3, 1e-4);
    t.seconds(0.3f);
    EXPECT_TRUE(j.armed);
    Ball::jumping = false;
}

TEST(VerticalPlatform, FlipsOnAPressAndCountsDownOnlyOnPressFrames) {
    test::TestEngine t;
    SceneObject& o = t.make("oneway");
    auto& e = o.addComponent<PlatformEffector2D>();
    auto& v = o.addComponent<VerticalPlatform>();
    t.frames(1);
    auto frame = [&](void (*feed)(Vec2)) {
        Input::beginFrame();
        if (feed) feed({100, 100});
        t.frames(1);
    };
    frame(&Input::press);
    EXPECT_FLOAT_EQ(e.rotationalOffset(), 180);
    EXPECT_FLOAT_EQ(v.waittime, 0.5f);
    for (int i = 0; i < 20; ++i)
        frame(nullptr); // held: no countdown
    EXPECT_FLOAT_EQ(e.rotationalOffset(), 180);
    frame(&Input::release);
    EXPECT_FLOAT_EQ(e.rotationalOffset(), 0);
    EXPECT_FLOAT_EQ(v.waittime, 0.5f);

    // Each press before the countdown ends only takes one frame's time off it.
    for (int i = 0; i < 30; ++i) {
        frame(&Input::press);
        EXPECT_FLOAT_EQ(e.rotationalOffset(), 0) << "press " << i;
        frame(&Input::release);
    }
    EXPECT_LE(v.waittime, 0.0f);
    frame(&Input::press);
    EXPECT_FLOAT_EQ(e.rotationalOffset(), 180);
    Input::reset();
}

/// The ball's controller, switched off so that only its public body field takes part.
Ball& addBall(SceneObject& ball, Rigidbody2D* rb) {
    auto& k = ball.addComponent<Ball>();
    k.setEnabled(false);
    k.rb = Handle<Rigidbody2D>(rb);
    return k;
}

TEST(Updraft, PushesWhileTheBallIsInsideAndStopsTheFrameAfterItLeaves) {
    test::TestEngine t({"PhysicsSystem"});
    SceneObject& ball = test::makeBall(t, {0, 0}, 0);
    auto& rb = *ball.getComponent<Rigidbody2D>();
    addBall(ball, &rb);
    SceneObject& zone = t.make("updraft");
    auto& h = zone.addComponent<Updraft>();
    h.strength = 600;
    t.frames(1);
    test::LogCapture log;
    h.onTriggerEnter2D(*ball.getComponent<CircleCollider2D>());
    t.seconds(1);
    for (const auto& [level, line] : log.lines()) {
        if (line == "HAHAH") {
            EXPECT_EQ(level, LogLevel::Debug) << "a line every frame in the column is a trace";
        }
    }
    EXPECT_GE(log.count(LogLevel::Debug), 50);
    const float pushed = rb.velocity().y;
    // Scaled by frame time: about strength × step ÷ mass over a second, whatever the frame rate.
    EXPECT_NEAR(pushed, 600 * Time::fixedDeltaTime() / rb.mass(), 0.5f);
    h.onTriggerExit2D(*ball.getComponent<CircleCollider2D>());
    t.frames(1); // a force added before the exit may still land in this frame's step
    const float after = rb.velocity().y;
    t.seconds(0.5f);
    EXPECT_FLOAT_EQ(rb.velocity().y, after);
}

// The push goes through the ball controller's body: a ball whose Ball has none is not pushed, and
// the log names the updraft and what is missing.
TEST(Updraft, PushesOnlyThroughTheBallControllersBody) {
    test::TestEngine t({"PhysicsSystem"});
    for (const bool withBall : {false, true}) {
        SCOPED_TRACE(withBall ? "Ball with no rb" : "no Ball");
        SceneObject& ball = test::makeBall(t, {0, 0}, 0);
        if (withBall) addBall(ball, nullptr);
        SceneObject& zone = t.make("updraft");
        auto& h = zone.addComponent<Updraft>();
        h.strength = 600;
        t.frames(1);
        test::LogCapture log;
        h.onTriggerEnter2D(*ball.getComponent<CircleCollider2D>());
        t.seconds(0.5f);
        EXPECT_FLOAT_EQ(ball.getComponent<Rigidbody2D>()->velocity().y, 0);
        ASSERT_GE(log.count(LogLevel::Error), 1);
        bool named = false;
        for (const auto& [level, line] : log.lines())
            named |= level == LogLevel::Error && line.find("Updraft on \"updraft\"") != std::string::npos &&
                     line.find(withBall ? "\"rb\"" : "no Ball") != std::string::npos;
        EXPECT_TRUE(named);
        zone.destroy();
        ball.destroy();
        t.frames(1);
    }
}

TEST(Platform, CarriesTheBallOnlyWhileItsContactChildIsInside) {
    test::TestEngine t;
    SceneObject& ball = test::makeBall(t, {1, 1});
    auto& contact = *ball.child(0)->getComponent<CircleCollider2D>();
    SceneObject& carrier = t.make("carrier");
    carrier.setActive(false);
    SceneObject& trigger = t.make("trigger");
    auto& p = trigger.addComponent<Platform>();
    p.rideParent = Handle<SceneObject>(carrier);
    p.parentsBall = true;
    t.frames(1);

    p.onTriggerEnter2D(*ball.getComponent<CircleCollider2D>()); // the ball itself is not the contact child
    t.frames(2);
    EXPECT_FALSE(carrier.activeSelf());

    p.onTriggerEnter2D(contact);
    EXPECT_EQ(ball.parent(), nullptr); // the sequence waits a frame
    t.frames(1);
    EXPECT_TRUE(carrier.activeSelf());
    EXPECT_EQ(ball.parent(), &carrier);
    EXPECT_NEAR(ball.transform().position().x, 1, 1e-5);

    p.onTriggerExit2D(contact);
    EXPECT_EQ(ball.parent(), nullptr);
    EXPECT_TRUE(carrier.activeSelf()); // stays on until disablePlatform
    p.disablePlatform();
    EXPECT_FALSE(carrier.activeSelf());

    // Leaving before the sequence resumes leaves the ball alone.
    carrier.setActive(false);
    p.onTriggerStay2D(contact);
    p.onTriggerExit2D(contact);
    t.frames(2);
    EXPECT_FALSE(carrier.activeSelf());
}

TEST(Platform, ARideStartsNoSequenceOnceTheBallIsCarried) {
    test::TestEngine t;
    SceneObject& ball = test::makeBall(t, {1, 1});
    auto& contact = *ball.child(0)->getComponent<CircleCollider2D>();
    SceneObject& carrier = t.make("carrier");
    auto& p = carrier.addComponent<Platform>();
    p.rideParent = Handle<SceneObject>(carrier);
    p.parentsBall = true;
    p.onTriggerEnter2D(contact);
    t.frames(1);
    ASSERT_EQ(ball.parent(), &carrier);
    for (int step = 0; step < 50; ++step) {
        p.onTriggerStay2D(contact);
        EXPECT_EQ(t.engine().scheduler().runningCoroutines(), 0u) << "step " << step;
        t.frames(1);
    }
    EXPECT_EQ(ball.parent(), &carrier);
    // Put down meanwhile by something else, the ball is taken up again while it stays inside.
    ball.setParent(nullptr, true);
    p.onTriggerStay2D(contact);
    t.frames(1);
    EXPECT_EQ(ball.parent(), &carrier);
}

TEST(PathTraveller, GoesBackAndForthAlongItsPath) {
    test::TestEngine t({"PhysicsSystem"});
    SceneObject& way = t.make("way");
    way.transform().setPosition({2, 3, 0});
    auto& path = way.addComponent<Path>();
    path.points = {{0, 0}, {4, 0}};
    SceneObject& plat = t.make("platform");
    plat.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
    plat.addComponent<BoxCollider2D>();
    auto& mover = plat.addComponent<PathTraveller>();
    mover.path = Handle<Path>(path);
    mover.speed = 2;
    t.frames(1);
    struct Sample {
        float at, x;
    };
    float now = 0;
    for (const Sample s : {Sample{1, 4}, Sample{2, 6}, Sample{3, 4}, Sample{4, 2}, Sample{5, 4}}) {
        t.seconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(plat.transform().position().x, s.x, 0.1f) << "at " << s.at;
        EXPECT_NEAR(plat.transform().position().y, 3, 1e-4);
    }
}

// A ball resting on a travelling platform rides as its child at the platform's pace and its own
// body stays at rest, as the aim needs; a platform pushed by velocity would carry it twice.
TEST(PathTraveller, CarriesARestingBallAtItsPaceAndLeavesItAtRest) {
    test::TestEngine t({"PhysicsSystem"});
    SceneObject& way = t.make("way");
    auto& path = way.addComponent<Path>();
    path.points = {{0, 0}, {10, 0}};
    SceneObject& plat = t.make("platform");
    plat.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
    plat.addComponent<BoxCollider2D>().setSize({3, 0.5f});
    plat.addComponent<CarryOnContact>();
    auto& mover = plat.addComponent<PathTraveller>();
    mover.path = Handle<Path>(path);
    mover.speed = 2;
    SceneObject& ball = test::makeBall(t, {0, 0.8f});
    t.seconds(1);
    ASSERT_EQ(ball.parent(), &plat);
    const float offset = ball.transform().position().x - plat.transform().position().x;
    t.seconds(1);
    EXPECT_NEAR(ball.transform().position().x - plat.transform().position().x, offset, 0.02f);
    EXPECT_NEAR(plat.transform().position().x, 4, 0.1f);
    EXPECT_LT(ball.getComponent<Rigidbody2D>()->velocity().length(), 0.01f);
}

} // namespace
} // namespace bq
