#include <gtest/gtest.h>

#include <cmath>

#include "BallRig.hpp"
#include "game/ball/TutorialHand.hpp"
#include "game/common/PrefsKeys.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Collision2D.hpp"

namespace bq {

struct BallInspector {
    static bool onGround(const Ball& k) { return k.onGround; }
    static float radius(const Ball& k) { return k.radius; }
};

namespace {

using test::BallRig;

constexpr float kGravityStep = -9.81f * Time::kFixedDeltaTime;

/// Runs until the first physics step after the release has moved the ball; returns its velocity.
Vec2 velocityAfterLaunch(BallRig& r) {
    for (int i = 0; i < 60; ++i) {
        const bool held = Input::getMouseButton();
        r.frames(1);
        if (!held && r.body().velocity().length() > 0.05f) return r.body().velocity();
    }
    return r.body().velocity();
}

/// Records the ball's velocity as each landing reaches the components after `Ball`.
class LandingProbe : public Component {
public:
    std::vector<Vec2> atLanding;
    void onCollisionEnter2D(const Collision2D& c) override {
        if (c.tag() == "ground") atLanding.push_back(gameObject().getComponent<Rigidbody2D>()->velocity());
    }
};

struct Shot {
    const char* name;
    float shootingPower, max;
    Vec2 drag;                   // from the ball to the finger
    std::optional<Vec2> preview; // the force the preview is given while the finger holds
    Vec2 force;                  // the force of the release
    float arrowScale;
};

class BallShots : public testing::TestWithParam<Shot> {};

TEST_P(BallShots, ForceIsTheReversedDragClampedPerAxis) {
    const Shot& s = GetParam();
    BallRig r(BallRig::data("ball.json"));
    r.ballController().shootingPower = s.shootingPower;
    r.ballController().max = s.max;
    r.seconds(0.2f);
    r.drag(r.ballAt() + s.drag);
    r.seconds(0.35f);
    const auto given = r.preview().givenSpeed();
    ASSERT_EQ(given.has_value(), s.preview.has_value());
    if (s.preview) {
        // The resting ball still settles by a fraction of a thousandth, which the drag follows.
        EXPECT_NEAR(given->x, s.preview->x, 0.1f);
        EXPECT_NEAR(given->y, s.preview->y, 0.1f);
    }
    EXPECT_NEAR(r.ballController().Arrow->transform().localScale().x, s.arrowScale, 1e-3f);

    const Vec2 v = velocityAfterLaunch(r);
    EXPECT_NEAR(v.x, s.force.x * Time::kFixedDeltaTime, 0.02f);
    EXPECT_NEAR(v.y, s.force.y * Time::kFixedDeltaTime + kGravityStep, 0.02f);
    EXPECT_EQ(r.ballController().Arrow->transform().localScale().x, 0.0f) << "the arrow hides at the release";
}

INSTANTIATE_TEST_SUITE_P(
    Ball, BallShots,
    testing::Values(Shot{"StraightDown3", 10, 5, {0, -3}, Vec2{0, 30}, {0, 30}, 0.6f},
                    Shot{"Down8ClampsTo5", 10, 5, {0, -8}, Vec2{0, 50}, {0, 50}, 1.0f},
                    Shot{"BeyondMax4NoPreview", 10, 4, {0, -4.5f}, std::nullopt, {0, 40}, 0.8f},
                    // 30 degrees below the horizontal: (1299, 750) loses x to the clamp and leaves steeper
                    Shot{"Steep30BendsToAbout38", 300, 5, Vec2{-4.330127f, -2.5f}, Vec2{950, 750}, {950, 750}, 1.0f},
                    Shot{"At45BothClamp", 300, 5, Vec2{-3.535534f, -3.535534f}, Vec2{950, 950}, {950, 950}, 1.0f}),
    [](const testing::TestParamInfo<Shot>& i) { return std::string(i.param.name); });

// The drag is the finger's place against the ball: a camera gliding past a resting ball (the
// level's opening) leaves the shot alone, and a ball carried along takes its aim with it.
TEST(Ball, TheShotIsTheDragFromTheBallWhateverTheCameraDoes) {
    BallRig r(BallRig::data("ball.json"));
    r.seconds(0.2f);
    const Vec2 finger = r.ballAt() + Vec2{-2, -1};
    r.drag(finger, 2.0f);
    r.seconds(0.35f);
    const Vec2 before = *r.preview().givenSpeed();
    EXPECT_NEAR(before.x, 20, 0.02f); // the reversed drag times shootingPower 10
    EXPECT_NEAR(before.y, 10, 0.02f);

    SceneObject& cam = *r.engine().engine().find("Main Camera");
    for (int i = 0; i < 10; ++i) { // the camera travels; the finger holds its place by the ball
        cam.transform().setPosition(cam.transform().position() + Vec3{0.4f, -0.1f, 0});
        r.play({{0.0f, "move", finger}});
        r.frames(1);
    }
    r.frames(1);
    ASSERT_TRUE(r.preview().givenSpeed().has_value());
    Vec2 now = *r.preview().givenSpeed();
    EXPECT_NEAR(now.x, before.x, 1e-3f);
    EXPECT_NEAR(now.y, before.y, 1e-3f);

    const Vec2 carried{1.5f, 0}; // the ball and the finger move together, as on a travelling platform
    r.ball().transform().setPosition(r.ball().transform().position() + Vec3{carried.x, carried.y, 0});
    r.play({{0.0f, "move", finger + carried}});
    r.frames(2);
    ASSERT_TRUE(r.preview().givenSpeed().has_value());
    now = *r.preview().givenSpeed();
    EXPECT_NEAR(now.x, before.x, 1e-3f);
    EXPECT_NEAR(now.y, before.y, 1e-3f);
}

TEST(Ball, AReleaseWithoutDragStillCountsAsALaunch) {
    BallRig r(BallRig::data("ball.json"));
    r.engine().engine().prefs().setInt(PrefsKeys::JumpCount, 7);
    r.seconds(0.2f);
    const Vec2 at = r.ballAt();
    r.play({{0.05f, "down", at}, {0.3f, "up", at}});
    r.seconds(0.6f);
    EXPECT_EQ(r.engine().engine().prefs().getInt(PrefsKeys::JumpCount), 8);
    EXPECT_LT(Vec2::distance(r.ballAt(), at), 0.01f) << "a zero force leaves the ball where it is";
    EXPECT_FALSE(BallInspector::onGround(r.ballController()));
    EXPECT_FALSE(Ball::restingUnaimed);
}

TEST(Ball, ATouchThatSlidesOntoTheCatchAreaNeverAims) {
    BallRig r(BallRig::data("ball.json"));
    r.seconds(0.2f);
    const Vec2 at = r.ballAt();
    r.play({{0.05f, "down", at + Vec2{3, 0}},
            {0.15f, "move", at},
            {0.25f, "move", at + Vec2{-2, -2}},
            {0.5f, "up", at + Vec2{-2, -2}}});
    for (int i = 0; i < 40; ++i) {
        r.frames(1);
        ASSERT_FALSE(r.preview().givenSpeed().has_value()) << "frame " << i;
        ASSERT_FALSE(TutorialHand::touching);
    }
    EXPECT_EQ(r.engine().engine().prefs().getInt(PrefsKeys::JumpCount), 0);
    EXPECT_LT(r.body().velocity().length(), 0.01f);
}

TEST(Ball, ATouchThatBeganOnTheMovingBallArmsOnceItRests) {
    BallRig r(BallRig::data("ball.json"));
    r.seconds(0.2f);
    r.body().setVelocity({3, 0}); // sliding on the ground: friction brings it to rest
    const Vec2 at = r.ballAt();
    r.play({{0.0f, "down", at}, {3.0f, "up", at}});
    r.frames(3);
    EXPECT_TRUE(TutorialHand::touching);
    EXPECT_FALSE(r.preview().givenSpeed().has_value()) << "not armed while it moves";
    r.seconds(2.0f);
    EXPECT_TRUE(r.preview().givenSpeed().has_value()) << "armed once at rest, still held";
}

TEST(Ball, ClampsTheVelocityEveryFrame) {
    BallRig r(BallRig::data("ball.json"));
    r.ball().transform().setPosition({0, 40, 0});
    r.body().setVelocity({-35, 80}); // what a jump pad may give
    r.frames(1);
    EXPECT_EQ(r.body().velocity(), (Vec2{-20, 50}));
}

struct FallCase {
    float storedRecord, expected;
};

TEST(Ball, AFallKeepsTheLongestRecord) {
    for (const FallCase c : {FallCase{100, 450}, FallCase{600, 600}}) {
        SCOPED_TRACE(c.storedRecord);
        BallRig r(BallRig::data("ball.json"));
        Prefs& prefs = r.engine().engine().prefs();
        prefs.setFloat(PrefsKeys::TotalFallLength, c.storedRecord);
        // From y 12 to a rest at y 3 (the ground's top at 2.6 under a 0.4 ball).
        r.engine().engine().find("Ground")->transform().setPosition({0, 1.85f, 0});
        r.ball().transform().setPosition({0, 12, 0});
        r.body().setVelocity({0, -2});
        r.seconds(2.5f);
        EXPECT_NEAR(prefs.getFloat(PrefsKeys::TotalFallLength), c.expected, 0.6f);
    }
}

// The body spins for the whole flight, however long, and squashes when it comes down.
TEST(Ball, TheBodySpinsThroughTheFlightAndSquashesOnLanding) {
    BallRig r(BallRig::data("flight.json"));
    r.skipOpening();
    r.noHearts();                                     // the landing is hard
    r.ball().transform().setPosition({-9, 15.4f, 0}); // on a ledge high above the floor
    r.seconds(0.5f);
    Animator& body = *r.engine().engine().find("idle1")->getComponent<Animator>();
    auto state = [&] { return body.getCurrentAnimatorStateInfo(0); };
    ASSERT_TRUE(state().isName("Idle"));

    r.drag(r.ballAt() + Vec2{-2, -2}, 0.5f);
    r.seconds(0.6f);
    for (int i = 0; i < 240 && !BallInspector::onGround(r.ballController()); ++i) {
        r.frames(1);
        if (!BallInspector::onGround(r.ballController()) && r.ballAt().y > 2) {
            EXPECT_TRUE(state().isName("jump")) << i << " frames into the flight";
        }
    }
    ASSERT_TRUE(BallInspector::onGround(r.ballController())) << "it landed";
    r.frames(3);
    EXPECT_TRUE(state().isName("land"));
    r.seconds(0.5f);
    EXPECT_TRUE(state().isName("Idle"));
}

TEST(Ball, TheWhistlePlaysOncePerLaunchAtAPitchFromItsRange) {
    BallRig r(BallRig::data("ball.json"));
    r.ballController().shootingPower = 120;
    r.seconds(0.2f);
    r.drag(r.ballAt() + Vec2{1, -4});
    AudioSource& whistle = *r.ball().getComponent<AudioSource>();
    whistle.pitch = 1;
    std::vector<float> pitches;
    for (int i = 0; i < 240; ++i) {
        r.frames(1);
        if (pitches.empty() || pitches.back() != whistle.pitch) pitches.push_back(whistle.pitch);
    }
    ASSERT_EQ(pitches.size(), 2u) << "one draw after the launch";
    const float k = (pitches[1] - 0.8f) * 62;
    EXPECT_NEAR(k, std::round(k), 1e-3f);
    EXPECT_GE(std::round(k), 1);
    EXPECT_LE(std::round(k), 49);
    EXPECT_FALSE(whistle.isPlaying()) << "the landing stops it";
}

struct Landing {
    const char* name;
    float shootingPower;
    Vec2 drag;
    bool keepsRolling;
};

class BallLandings : public testing::TestWithParam<Landing> {};

TEST_P(BallLandings, WeakOrSlowLandingsStopDead) {
    const Landing& l = GetParam();
    BallRig r(BallRig::data("ball.json"));
    auto& probe = r.ball().addComponent<LandingProbe>();
    r.ballController().shootingPower = l.shootingPower;
    r.seconds(0.2f);
    r.drag(r.ballAt() + l.drag);
    r.seconds(4.0f);
    // The first landing after the launch (the resting contact at the start came before the aim).
    ASSERT_GE(probe.atLanding.size(), 2u);
    const Vec2 v = probe.atLanding[1];
    if (l.keepsRolling)
        EXPECT_GT(std::abs(v.x), 1.0f);
    else
        EXPECT_EQ(v, (Vec2{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Ball, BallLandings,
                         testing::Values(Landing{"WeakButFastStops", 500, {-1.5f, -1.5f}, false},
                                         Landing{"StrongAndSlowStops", 16, {-3.6f, -3.6f}, false},
                                         Landing{"StrongAndFastRolls", 130, {-4, -3}, true}),
                         [](const testing::TestParamInfo<Landing>& i) { return std::string(i.param.name); });

TEST(Ball, TheArrowSoundFollowsTheStretchAndFallsSilentOnRelease) {
    BallRig r(BallRig::data("ball.json"));
    r.seconds(0.2f);
    AudioMixer& mixer = AudioMixer::current();
    float volume = 0, pitch = 0;
    ASSERT_TRUE(mixer.GetFloat("ArrowVolume", volume));
    EXPECT_EQ(volume, 0.0f) << "CheckAudio at start";
    r.drag(r.ballAt() + Vec2{0, -5}, 0.6f);
    r.seconds(0.45f);
    ASSERT_TRUE(mixer.GetFloat("ArrowPitch", pitch));
    ASSERT_TRUE(mixer.GetFloat("ArrowVolume", volume));
    EXPECT_NEAR(pitch, 1.0f, 1e-4f);   // scale 1 × 0.25 + 0.75
    EXPECT_NEAR(volume, -4.0f, 1e-4f); // scale 1 × 4 − 8 dB
    r.seconds(0.3f);
    ASSERT_TRUE(mixer.GetFloat("ArrowVolume", volume));
    EXPECT_EQ(volume, -80.0f);
}

TEST(Ball, MissingPartsAreLoggedAndTheBallTakesNoInput) {
    test::LogCapture log;
    BallRig r(BallRig::data("ball.json"));
    r.ballController().circle.reset();
    r.ballController().arrowBus = {}; // one the ball plays on without, reported all the same
    r.frames(2);
    EXPECT_TRUE(log.contains("Ball on \"Ball\": circle is missing"));
    EXPECT_TRUE(log.contains("Ball on \"Ball\": field \"arrowBus\" is not set"));
}

} // namespace
} // namespace bq
