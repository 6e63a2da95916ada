/*
 * Checks how physics steps turn into trigger and collision callbacks, point queries and drawn
 * positions. Each test builds its own scene, attaches any ContactLog before the first step so that
 * the log misses nothing, acts on an object, then reads back the log, a query or a transform.
 * Waiting by frames() suits falling and settling, as 60 frames hold about 50 steps. step() and
 * steps() count physics steps exactly, for checks that depend on the number.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsScene.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/PhysicsSystem.hpp"

namespace bq {

using Lines = std::vector<std::string>;

// Steps in which nothing moved skip the pose checks: the first move after them still counts,
// through a parent as well as of the object itself, and so does a new layer.
TEST(PhysicsSystem, AMoveAfterQuietStepsStillReachesTheBody) {
    test::PhysicsScene s;
    SceneObject& holder = s.engine().make("holder");
    SceneObject& wall = s.box("wall", {0, 0}, {1, 1}, false, &holder);
    s.frames(30);
    ASSERT_EQ(Physics2D::overlapPoint({0, 0}), wall.getComponent<Collider2D>());

    holder.transform().setPosition({5, 0, 0});
    s.step();
    EXPECT_EQ(Physics2D::overlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::overlapPoint({5, 0}), wall.getComponent<Collider2D>());

    s.frames(30);
    wall.setLayer(3);
    s.step();
    // The last argument is a mask with one bit per layer: 1u << 0 admits layer 0 alone and 1u <<
    // 3, which is 8, admits layer 3 alone. The same point must miss with the first and hit with
    // the second.
    EXPECT_EQ(Physics2D::overlapPoint({5, 0}, 1u << 0), nullptr) << "refiltered into layer 3";
    EXPECT_EQ(Physics2D::overlapPoint({5, 0}, 1u << 3), wall.getComponent<Collider2D>());
}

TEST(PhysicsSystem, TriggerEnterStayExitReachBothSides) {
    test::PhysicsScene s;
    SceneObject& zone = s.box("zone", {0, 0}, {4, 1}, true);
    SceneObject& ball = s.ball("ball", {0, 3});
    auto& zoneLog = zone.addComponent<test::ContactLog>();
    auto& ballLog = ball.addComponent<test::ContactLog>();
    // The zone spans y -0.5 to 0.5, so a ball of radius 0.25 touches it while its centre is
    // between 0.75 and -0.75. It crosses that at roughly 7 to 9 units a second, which takes about
    // ten steps, well over the two stays asked for.
    s.frames(120); // falls through the zone and on

    EXPECT_EQ(zoneLog.changes(), (Lines{"tenter:ball", "texit:ball"}));
    EXPECT_EQ(ballLog.changes(), (Lines{"tenter:zone", "texit:zone"}));
    EXPECT_GE(zoneLog.count("tstay:ball"), 2) << "a stay on every step while inside";
    EXPECT_EQ(zoneLog.lines.at(1), "tstay:ball") << "the step that enters reports no stay";
}

// A ball that comes to rest and falls asleep inside a trigger (a hazard on the floor) still
// stays in it on every step; a resting collision does not need to.
TEST(PhysicsSystem, ABodyAsleepInsideATriggerStillStays) {
    test::PhysicsScene s;
    // The floor's top is at y = 0 and the zone spans y 0 to 1, so the ball starts just above the
    // floor and rests at y = 0.25, inside the zone all along.
    s.box("floor", {0, -0.5f}, {10, 1});
    SceneObject& zone = s.box("zone", {0, 0.5f}, {4, 1}, true);
    SceneObject& ball = s.ball("ball", {0, 0.3f});
    auto& zoneLog = zone.addComponent<test::ContactLog>();
    s.frames(300);
    ASSERT_TRUE(ball.getComponent<Rigidbody2D>()->isSleeping()) << "the ball has come to rest";
    const int before = zoneLog.count("tstay:ball");
    s.frames(60);
    EXPECT_GE(zoneLog.count("tstay:ball") - before, 45) << "about 50 steps in a second";
}

// A trigger moved by its transform (a walker with no body of its own) onto a ball asleep on the
// floor enters it, as it would a ball awake.
TEST(PhysicsSystem, ATriggerMovedOntoASleepingBodyEntersIt) {
    test::PhysicsScene s;
    s.box("floor", {0, -0.5f}, {20, 1});
    SceneObject& ball = s.ball("ball", {0, 0.3f});
    SceneObject& walker = s.box("walker", {4, 0.5f}, {0.9f, 0.8f}, true);
    auto& walkerLog = walker.addComponent<test::ContactLog>();
    s.frames(300);
    ASSERT_TRUE(ball.getComponent<Rigidbody2D>()->isSleeping()) << "the ball has come to rest";
    // Half widths 0.45 and 0.25 make the two touch within 0.7 of each other in x. The walker gets
    // there at about i = 66 and is past by i = 95, so it sweeps right over the ball. One step per
    // move lets physics see each position; the moves made while inside must not enter again.
    for (int i = 0; i < 120; ++i) {
        walker.transform().setPosition({4 - 0.05f * static_cast<float>(i), 0.5f, 0});
        s.step();
    }
    EXPECT_EQ(walkerLog.count("tenter:ball"), 1);
    EXPECT_GE(walkerLog.count("tstay:ball"), 1);
}

// One way to take a ball out of physics while it is inside a trigger. The function pointer means
// that the lambdas passed as cases cannot capture anything.
struct SwitchOffCase {
    const char* name;
    void (*switchOff)(SceneObject& ball);
    bool ballHearsExit; // a deactivated object hears nothing
    friend void PrintTo(const SwitchOffCase& c, std::ostream* os) { *os << c.name; }
};

class TriggerSwitchedOffInside : public ::testing::TestWithParam<SwitchOffCase> {};

TEST_P(TriggerSwitchedOffInside, EndsTheContactWithAnExit) {
    test::PhysicsScene s;
    SceneObject& zone = s.box("zone", {0, 0}, {4, 4}, true);
    SceneObject& ball = s.ball("ball", {0, 0});
    ball.getComponent<Rigidbody2D>()->setGravityScale(0);
    auto& zoneLog = zone.addComponent<test::ContactLog>();
    auto& ballLog = ball.addComponent<test::ContactLog>();
    s.steps(3);
    ASSERT_EQ(zoneLog.changes(), (Lines{"tenter:ball"}));

    GetParam().switchOff(ball);
    s.steps(3);
    EXPECT_EQ(zoneLog.changes(), (Lines{"tenter:ball", "texit:ball"}));
    EXPECT_EQ(ballLog.count("texit:zone"), GetParam().ballHearsExit ? 1 : 0);
    // Of the first three steps one enters and two stay; the three after the switch-off add none,
    // so the total remains 2.
    EXPECT_EQ(zoneLog.count("tstay:ball"), 2) << "no stay once switched off";
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsSystem, TriggerSwitchedOffInside,
    ::testing::Values(SwitchOffCase{"ColliderDisabled",
                                    [](SceneObject& b) { b.getComponent<CircleCollider2D>()->setEnabled(false); },
                                    true},
                      SwitchOffCase{"ObjectDeactivated", [](SceneObject& b) { b.setActive(false); }, false},
                      SwitchOffCase{"BodyDisabled",
                                    [](SceneObject& b) { b.getComponent<Rigidbody2D>()->setSimulated(false); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsSystem, ThinTriggerFiresAtFiftyUnitsPerSecond) {
    test::PhysicsScene s;
    // One unit per step: the ball is left of the gate after one step and right of it after the next.
    SceneObject& gate = s.box("gate", {0, 0}, {0.5f, 4}, true);
    // At 50 units a second a 0.02 s step moves the ball by 1: x = -0.5 after ten steps, 0.5 after
    // eleven. The two touch only within 0.25 + 0.1 = 0.35 of x = 0, so no step ends in overlap.
    // The enter has to come from the path between steps, and no stay is expected.
    SceneObject& ball = s.ball("ball", {-10.5f, 0}, 0.1f);
    auto& rb = *ball.getComponent<Rigidbody2D>();
    rb.setGravityScale(0);
    rb.setBullet(true);
    rb.setVelocity({50, 0});
    auto& gateLog = gate.addComponent<test::ContactLog>();
    s.steps(20);
    ASSERT_GT(ball.transform().position().x, 5.0f);
    EXPECT_EQ(gateLog.lines, (Lines{"tenter:ball", "texit:ball"}));
}

TEST(PhysicsSystem, CollisionReachesTheColliderTheBodyAndTheOtherSide) {
    test::PhysicsScene s;
    SceneObject& ground = s.box("ground", {0, 0}, {10, 1});
    ground.setTag("ground");
    SceneObject& ball = s.engine().make("ball");
    ball.transform().setPosition({0, 2, 0});
    ball.addComponent<Rigidbody2D>();
    SceneObject& shell = s.engine().make("shell", &ball); // the collider sits on a child
    shell.addComponent<CircleCollider2D>().setRadius(0.25f);
    auto& ballLog = ball.addComponent<test::ContactLog>();
    auto& shellLog = shell.addComponent<test::ContactLog>();
    auto& groundLog = ground.addComponent<test::ContactLog>();
    // The ball falls 1.25 units before the shell meets the ground, which takes about 0.5 s and
    // ends near 5 units a second. The other half second leaves some 25 steps for the stays.
    s.frames(60);

    ASSERT_FALSE(shellLog.lines.empty());
    EXPECT_EQ(shellLog.lines.front(), "enter:ground");
    EXPECT_EQ(ballLog.lines.front(), "enter:ground") << "the body's object hears its child's contacts";
    ASSERT_FALSE(groundLog.lines.empty());
    EXPECT_EQ(groundLog.lines.front(), "enter:shell") << "the other side names the collider's own object";
    EXPECT_NEAR(shellLog.points.front().y, 0.5f, 0.05f) << "first contact point on the ground's top";
    EXPECT_LT(shellLog.relativeVelocities.front().y, -3.0f) << "falling onto it";
    EXPECT_GT(groundLog.relativeVelocities.front().y, 3.0f);
    EXPECT_GT(shellLog.count("stay:ground"), 10);
    EXPECT_NEAR(ball.transform().position().y, 0.75f, 0.02f);
}

TEST(PhysicsSystem, DestroyedInsideATriggerTheOtherSideHearsTheExit) {
    test::PhysicsScene s;
    SceneObject& zone = s.box("zone", {0, 0}, {4, 4}, true);
    SceneObject& ball = s.ball("ball", {0, 0});
    ball.getComponent<Rigidbody2D>()->setGravityScale(0);
    auto& zoneLog = zone.addComponent<test::ContactLog>();
    s.steps(2);
    ball.destroy();
    s.frames(1); // told as the ball goes, while it can still be named
    EXPECT_EQ(zoneLog.changes(), (Lines{"tenter:ball", "texit:ball"}));
    // Further steps must not report the same exit again. The one body left is the zone's own
    // static one.
    s.steps(2);
    EXPECT_EQ(zoneLog.changes().size(), 2u);
    EXPECT_EQ(s.engine().engine().system<PhysicsSystem>()->bodyCount(), 1);
}

TEST(PhysicsSystem, DrawsMovingBodiesBetweenTheirLastTwoSteps) {
    test::PhysicsScene s;
    SceneObject& ball = s.ball("ball", {0, 10});
    // Gives the ball earlier steps to be drawn between. Frames are shorter than steps, so some of
    // the six below fall between two steps.
    s.frames(30);
    bool sawBetween = false;
    for (int i = 0; i < 6; ++i) {
        s.frames(1);
        const float drawn = ball.transform().renderPosition().y;
        const float stepped = ball.transform().position().y;
        EXPECT_GE(drawn, stepped) << "a falling body is drawn at or behind its last step";
        sawBetween |= drawn > stepped;
    }
    EXPECT_TRUE(sawBetween);
}

TEST(PhysicsSystem, TwoIdenticalRunsGiveIdenticalPositions) {
    auto run = [] {
        // The scene dies with each call, and the objects in balls with it, so the results leave as
        // plain floats: 24 balls with 3 values each make 72.
        test::PhysicsScene s;
        s.box("ground", {0, 0}, {20, 1});
        SceneObject& slope = s.box("slope", {3, 3}, {6, 0.5f});
        slope.transform().setRotation(-25);
        std::vector<SceneObject*> balls;
        for (int i = 0; i < 24; ++i)
            balls.push_back(&s.ball(std::to_string(i), {static_cast<float>(i % 6) * 0.6f, 6.0f + i * 0.7f}, 0.25f));
        s.frames(240);
        std::vector<float> out;
        for (SceneObject* b : balls) {
            out.push_back(b->transform().position().x);
            out.push_back(b->transform().position().y);
            out.push_back(b->transform().rotation());
        }
        return out;
    };
    const auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes is stricter than comparing floats, since 0 and -0 would differ. The size
    // check must come first, or memcmp could read past the shorter vector.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

} // namespace bq
