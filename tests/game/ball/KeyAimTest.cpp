#include <gtest/gtest.h>

#include <cmath>

#include "BallRig.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Keyboard.hpp"

namespace bq {
namespace {

using test::BallRig;

/// Plays key and gamepad events given as JSON objects whose "t" counts from now.
void playKeys(BallRig& r, nlohmann::json events) {
    InputSystem& input = *r.engine().engine().system<InputSystem>();
    for (auto& e : events)
        e["t"] = input.scriptTime() + e["t"].get<double>();
    input.play(InputScript::parse({{"events", events}}, "keys"), "keys");
}

nlohmann::json key(double t, const char* type, const char* name) { return {{"t", t}, {"type", type}, {"key", name}}; }

/// The arrow's scale: the aim's length over `ScaleArrow`, 0 with no aim.
float arrowScale(BallRig& r) { return r.ballController().Arrow->transform().localScale().x; }

/// Runs until the first physics step after the launch has moved the ball; its velocity.
Vec2 launched(BallRig& r) {
    for (int i = 0; i < 120 && r.body().velocity().length() <= 0.05f; ++i)
        r.frames(1);
    return r.body().velocity();
}

/// The velocity the same pull gives as a drag, in a fresh rig: `launch` is the aim's direction and
/// pull, so the finger goes the other way.
Vec2 dragLaunch(Vec2 launch) {
    BallRig r(BallRig::data("ball.json"));
    r.seconds(0.2f);
    r.drag(r.ballAt() - launch);
    return launched(r);
}

struct KeyPlan {
    const char* name;
    nlohmann::json events;  // before the launch at 1.5 s
    const char* launchKind; // "key" (Space) or "pad" (A)
};

void PrintTo(const KeyPlan& p, std::ostream* os) { *os << p.name; }

class KeyAimShots : public testing::TestWithParam<KeyPlan> {};

// Whatever moved the aim, the keys' shot is the drag's that ends at the same pull.
TEST_P(KeyAimShots, LaunchAsTheDragToTheSamePull) {
    const KeyPlan& p = GetParam();
    Vec2 pull, v;
    {
        BallRig r(BallRig::data("ball.json"));
        r.seconds(0.2f);
        nlohmann::json events = p.events;
        if (std::string(p.launchKind) == "key") {
            events.push_back(key(1.5, "keydown", "Space"));
            events.push_back(key(1.6, "keyup", "Space"));
        } else {
            events.push_back({{"t", 1.5}, {"type", "button"}, {"button", "a"}, {"down", true}});
        }
        playKeys(r, events);
        r.seconds(1.45f);
        ASSERT_GT(arrowScale(r), 0.0f) << "the arrow shows the aim";
        const auto given = r.preview().givenSpeed();
        ASSERT_TRUE(given.has_value()) << "the preview follows the aim";
        pull = *given * (1 / r.ballController().shootingPower);
        EXPECT_LE(pull.length(), r.ballController().max + 1e-4f);
        v = launched(r);
        EXPECT_EQ(arrowScale(r), 0.0f) << "the arrow hides at the launch";
    }
    const Vec2 dragged = dragLaunch(pull);
    EXPECT_GT(v.length(), 0.05f) << "it launched";
    EXPECT_NEAR(v.x, dragged.x, 0.01f);
    EXPECT_NEAR(v.y, dragged.y, 0.01f);
}

nlohmann::json axis(double t, const char* name, double value) {
    return {{"t", t}, {"type", "axis"}, {"axis", name}, {"value", value}};
}

INSTANTIATE_TEST_SUITE_P(
    Plans, KeyAimShots,
    testing::Values(KeyPlan{"RightHeld", {key(0.1, "keydown", "Right"), key(0.6, "keyup", "Right")}, "key"},
                    KeyPlan{"FineUpWithShift",
                            {key(0.1, "keydown", "Left"), key(0.1, "keyup", "Left"), key(0.2, "keydown", "Left Shift"),
                             key(0.2, "keydown", "Up"), key(0.9, "keyup", "Up"), key(0.9, "keyup", "Left Shift")},
                            "key"},
                    KeyPlan{"PulledPastTheFullPull", {key(0.1, "keydown", "Up"), key(1.4, "keyup", "Up")}, "key"},
                    KeyPlan{"LeftStickThenA", {axis(0.1, "leftx", -0.6), axis(0.8, "leftx", 0)}, "pad"},
                    KeyPlan{"RightStickFine", {axis(0.1, "righty", 0.9), axis(0.8, "righty", 0)}, "pad"}),
    [](const testing::TestParamInfo<KeyPlan>& i) { return i.param.name; });

TEST(KeyAim, TheFirstKeyAimsAtHalfTheFullPullUpAndRightAt45Degrees) {
    Vec2 v;
    float half = 0;
    {
        BallRig r(BallRig::data("ball.json"));
        r.seconds(0.2f);
        playKeys(r, {key(0.1, "keydown", "Down"), key(0.1, "keyup", "Down"), key(0.5, "keydown", "Space")});
        r.seconds(0.3f);
        const Vec2 pull = *r.preview().givenSpeed() * (1 / r.ballController().shootingPower);
        EXPECT_NEAR(pull.length(), r.ballController().max / 2, 1e-4f);
        EXPECT_NEAR(pull.x, pull.y, 1e-4f);
        EXPECT_GT(pull.x, 0);
        v = launched(r);
        half = r.ballController().max / 2 / std::sqrt(2.0f);
    }
    const Vec2 dragged = dragLaunch({half, half});
    EXPECT_NEAR(v.x, dragged.x, 0.01f);
    EXPECT_NEAR(v.y, dragged.y, 0.01f);
}

TEST(KeyAim, AFlyingBallTakesNoAimAndATouchDropsTheKeysAim) {
    BallRig r(BallRig::data("ball.json"));
    r.seconds(0.2f);
    r.body().setVelocity({3, 6});
    playKeys(r, {key(0.02, "keydown", "Right"), key(0.1, "keydown", "Space")});
    r.frames(4);
    EXPECT_EQ(arrowScale(r), 0.0f) << "in flight";
    r.seconds(3);
    Keyboard::reset();

    const Vec2 rest = r.ballAt();
    playKeys(r, {key(0.05, "keydown", "Right"), key(0.1, "keyup", "Right")});
    r.seconds(0.3f);
    ASSERT_GT(arrowScale(r), 0.0f);
    // A press away from the ball takes the aim from the keys; Space then launches nothing.
    r.play({{0.05f, "down", rest + Vec2{8, 8}}, {0.1f, "up", rest + Vec2{8, 8}}});
    r.seconds(0.2f);
    EXPECT_EQ(arrowScale(r), 0.0f);
    playKeys(r, {key(0.05, "keydown", "Space")});
    r.seconds(0.5f);
    EXPECT_LT(Vec2::distance(rest, r.ballAt()), 0.05f) << "the ball stays where it rests";
}

} // namespace
} // namespace bq
