/*
 * Checks what a body does with forces, gravity, kinematic moves, sleep, moving parents and fields
 * read from scene data. Most tests set up the body, run a frame, then count exact steps, because
 * the expected velocities follow from the number of 0.02 s steps. A body's own velocity is read
 * from the component, while its place is read from the object's transform, which the step writes
 * back.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace bq {

struct ForceCase {
    const char* name;
    float mass;
    Vec2 force;
    ForceMode2D mode;
    int callsBeforeStep;
    float gainBeforeStep; // x velocity right after the calls
    float gainAfterStep;  // after one step
    friend void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }
};

class ForceSemantics : public ::testing::TestWithParam<ForceCase> {};

// Velocity is read twice because the modes differ in when they act. One force of 10 on mass 2
// shows nothing at once and 10 × 0.02 ÷ 2 = 0.1 after the step; three on mass 1 add up to 30 ×
// 0.02 = 0.6. An impulse of 10 on mass 2 gives 5 immediately, and the step adds no more.
TEST_P(ForceSemantics, VelocityGainMatchesTheMode) {
    const ForceCase& p = GetParam();
    test::PhysicsScene s;
    SceneObject& o = s.ball("ball", {0, 0});
    auto& rb = *o.getComponent<Rigidbody2D>();
    rb.setGravityScale(0);
    rb.setMass(p.mass);
    s.frames(1);
    for (int i = 0; i < p.callsBeforeStep; ++i)
        rb.addForce(p.force, p.mode);
    EXPECT_NEAR(rb.velocity().x, p.gainBeforeStep, 1e-5f);
    s.step();
    EXPECT_NEAR(rb.velocity().x, p.gainAfterStep, 1e-5f);
    s.steps(3);
    EXPECT_NEAR(rb.velocity().x, p.gainAfterStep, 1e-5f) << "a force lasts one step only";
}

// Force: gain F × 0.02 ÷ mass, in the step that follows; Impulse: I ÷ mass at once.
INSTANTIATE_TEST_SUITE_P(
    Rigidbody2D, ForceSemantics,
    ::testing::Values(ForceCase{"ForceOnce", 2.0f, {10, 0}, ForceMode2D::Force, 1, 0.0f, 0.1f},
                      ForceCase{"ForceAddsUpBeforeTheStep", 1.0f, {10, 0}, ForceMode2D::Force, 3, 0.0f, 0.6f},
                      ForceCase{"Impulse", 2.0f, {10, 0}, ForceMode2D::Impulse, 1, 5.0f, 5.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody2D, GravityPullsAtNinePointEightOneScaled) {
    test::PhysicsScene s;
    auto& rb = *s.ball("ball", {0, 0}).getComponent<Rigidbody2D>();
    rb.setGravityScale(2);
    s.frames(1);
    s.steps(10);
    // Ten steps of 0.02 s make 0.2 s, so the speed is 9.81 × 2 × 0.2 = 3.924 downwards. One step
    // more would add about 0.39, far beyond the tolerance, so the single frame run beforehand must
    // not contain a step.
    EXPECT_NEAR(rb.velocity().y, -9.81f * 2 * 0.2f, 1e-3f);
}

TEST(Rigidbody2D, MovingParentCarriesItsBody) {
    test::PhysicsScene s;
    SceneObject& carrier = s.engine().make("carrier");
    // The floor reaches from x = -10 to 10 and ends up from -7 to 13 after 60 moves of 0.05. The
    // loose ball at x = -4 therefore has floor under it throughout and can stay where it is.
    SceneObject& floor = s.box("floor", {0, 0}, {20, 1}, false, &carrier);
    SceneObject& rider = s.ball("rider", {0, 0.75f}, 0.25f, &carrier);
    SceneObject& loose = s.ball("loose", {-4, 0.75f}); // on the same floor, not a child
    s.frames(30);                                      // both settle
    const float riderX = rider.transform().position().x, looseX = loose.transform().position().x;

    for (int i = 0; i < 60; ++i) {
        carrier.transform().translate({0.05f, 0, 0});
        s.frames(1);
    }
    EXPECT_NEAR(floor.transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rider.transform().position().x - riderX, 3.0f, 0.05f);
    EXPECT_NEAR(rider.transform().position().y, 0.75f, 0.05f) << "still resting on the floor";
    EXPECT_NEAR(loose.transform().position().x, looseX, 0.05f) << "a teleported floor drags nothing";
}

TEST(Rigidbody2D, KinematicBodyIgnoresGravityAndMovePositionArrivesInOneStep) {
    test::PhysicsScene s;
    SceneObject& o = s.ball("lift", {0, 0});
    auto& rb = *o.getComponent<Rigidbody2D>();
    rb.setIsKinematic(true);
    s.frames(1);
    s.steps(5);
    EXPECT_EQ(o.transform().position().y, 0.0f);
    // The body is carried there by velocity: covering (1, 2) within one 0.02 s step takes (50,
    // 100) units a second. That velocity has to be gone after the step, or the body would fly on.
    rb.movePosition({1, 2});
    s.step();
    EXPECT_NEAR(o.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(o.transform().position().y, 2.0f, 1e-4f);
    EXPECT_EQ(rb.velocity().x, 0.0f) << "the carrying velocity lasts the one step";
}

TEST(Rigidbody2D, AuthoredFieldsComeFromTheSceneFile) {
    test::PhysicsScene s;
    const auto objects = nlohmann::json::parse(R"([
        {"name": "lift", "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 3, "gravityScale": 0.5,
             "collisionDetection": "Continuous"},
            {"type": "BoxCollider2D", "size": [2, 0.5], "isTrigger": true, "offset": [0, 1]}]}])");
    auto roots = SceneFile::build(s.engine().scene(), objects, nullptr, std::make_shared<LoadContext>(), "test");
    ASSERT_EQ(roots.size(), 1u);
    auto& rb = *roots[0]->getComponent<Rigidbody2D>();
    EXPECT_EQ(rb.bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb.mass(), 3.0f);
    EXPECT_EQ(rb.gravityScale(), 0.5f);
    EXPECT_TRUE(rb.isBullet());
    auto& box = *roots[0]->getComponent<BoxCollider2D>();
    EXPECT_EQ(box.size(), Vec2(2, 0.5f));
    EXPECT_TRUE(box.isTrigger());
    EXPECT_EQ(box.offset(), Vec2(0, 1));

    const auto bad =
        nlohmann::json::parse(R"([{"name": "b", "components": [{"type": "Rigidbody2D", "bodyType": "Floaty"}]}])");
    // The error has to name both the field and the bad value, so that a scene's author can find
    // it. FAIL() returns from the test rather than throwing, so the handler below does not catch
    // it.
    try {
        (void)SceneFile::build(s.engine().scene(), bad, nullptr, std::make_shared<LoadContext>(), "bad.json");
        FAIL() << "an unknown body type must be rejected";
    } catch (const SceneFileError& e) {
        EXPECT_NE(std::string(e.what()).find("bodyType"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Floaty"), std::string::npos) << e.what();
    }
}

} // namespace bq

namespace bq {

TEST(Rigidbody2D, RestingBodySleepsAndAMoveWakesIt) {
    test::PhysicsScene s;
    s.box("ground", {0, 0}, {10, 1});
    SceneObject& ball = s.ball("ball", {0, 0.75f});
    auto& rb = *ball.getComponent<Rigidbody2D>();
    s.frames(120);
    EXPECT_TRUE(rb.isSleeping()) << "nothing we do each step may keep it awake";
    ball.transform().setPosition({1, 3, 0});
    s.step();
    EXPECT_FALSE(rb.isSleeping()) << "a moved body is woken";
    // From y = 3 the ball falls 2.25 units in about 0.7 s, so 60 frames leave time to settle.
    s.frames(60);
    EXPECT_NEAR(ball.transform().position().y, 0.75f, 0.02f);
}

TEST(Rigidbody2D, ColliderJoinsABodyAddedAfterItAndLeavesWhenItGoes) {
    test::PhysicsScene s;
    SceneObject& crate = s.engine().make("crate");
    crate.transform().setPosition({0, 5, 0});
    auto& box = crate.addComponent<BoxCollider2D>(); // first: a static body of its own
    auto& rb = crate.addComponent<Rigidbody2D>();
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    s.steps(10);
    const float fallen = crate.transform().position().y;
    EXPECT_LT(fallen, 4.9f);

    // The frame that follows lets the removal take effect, and rb is not used again. A crate still
    // falling would drop about 0.6 units in the next ten steps, three times the tolerance below,
    // so the check does tell static from moving.
    rb.destroy();
    s.frames(1);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    s.steps(10);
    EXPECT_NEAR(crate.transform().position().y, fallen, 0.2f) << "static again: it stays";
    EXPECT_EQ(Physics2D::overlapPoint(crate.transform().position().xy()), &box);
}

} // namespace bq
