// Platforms from their prefabs met by the ball through real physics, where made-up contacts would
// hide a fault: a thin trigger at full speed, a burst cue per burst, a shelf dropped through.
#include <gtest/gtest.h>

#include <fstream>

#include "../ball/BallRig.hpp"
#include "game/level/CloudPlatform.hpp"
#include "game/level/GroundDetector.hpp"
#include "game/ui/PauseMenu.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Physics2D.hpp"

namespace bq {
namespace {

using test::BallRig;

std::string fixture() { return std::string(BONQUIL_TEST_DATA) + "/level/platforms.json"; }

/// The fixture with the opening skipped and the ball dropped at `at` with no speed.
struct PlatformRig : BallRig {
    explicit PlatformRig(Vec2 at) : BallRig(fixture()) {
        skipOpening();
        noHearts(); // drops from high land hard
        frames(1);
        ball().transform().setPosition({at.x, at.y, 0});
        body().setVelocity({0, 0});
    }
};

// The trampoline's trigger is half a unit thick; a ball falling onto it at the fastest the ball
// controller lets it fall (20 units a second) still sets it off.
TEST(PlatformPhysics, ATrampolineThrowsABallThatFallsOntoItAtFullSpeed) {
    PlatformRig r({-15, 26});
    float fastestFall = 0, highestAfter = -1;
    bool thrown = false;
    for (int i = 0; i < 240; ++i) {
        r.frames(1);
        const Vec2 v = r.body().velocity();
        fastestFall = std::min(fastestFall, v.y);
        if (!thrown && v.y > 5) thrown = true;
        if (thrown) highestAfter = std::max(highestAfter, r.ballAt().y);
    }
    EXPECT_LE(fastestFall, -19.9f) << "the fall reaches the clamped speed";
    ASSERT_TRUE(thrown) << "the ball went through the trigger, now at " << r.ballAt().y;
    EXPECT_GT(highestAfter, 5.0f);
}

// A ball resting on a cloud: the burst cue sounds once per burst, the cloud holds until half a
// second into it, and the dots' strip goes with the top.
TEST(PlatformPhysics, ACloudSoundsItsBurstOncePerBurstAndDropsTheBall) {
    PlatformRig r({15, 4.6f});
    SceneObject& cloud = *r.engine().engine().find("Cloud");
    const CloudPlatform& timer = *cloud.getComponent<CloudPlatform>();
    const auto* strip = cloud.getComponentInChildren<GroundDetector>();
    ASSERT_NE(strip, nullptr);
    r.seconds(1.0f);
    ASSERT_NEAR(r.ballAt().y, 4.55f, 0.05f) << "resting on the whole cloud";

    auto playing = [&] {
        int n = 0;
        for (AudioSource* s : r.engine().engine().findObjectsOfType<AudioSource>())
            n += s->gameObject().name() == "AudioController" && s->isPlaying() && !s->loop ? 1 : 0;
        return n;
    };
    int cues = 0, before = playing();
    float droppedAt = -1, burstAt = -1;
    for (int i = 0; i < 360; ++i) { // 6 s: whole for 2 s and burst for 2 s, bursting at 2 s and 6 s
        r.frames(1);
        const int now = playing();
        cues += now > before ? now - before : 0;
        before = now;
        if (timer.GetExplore() && burstAt < 0) burstAt = static_cast<float>(i) / 60;
        if (droppedAt < 0 && r.body().velocity().y < -0.3f) droppedAt = static_cast<float>(i) / 60;
    }
    EXPECT_EQ(cues, 2);
    ASSERT_GE(burstAt, 0);
    EXPECT_NEAR(droppedAt - burstAt, 0.5f, 0.15f) << "the top holds for half a second into the burst";
    EXPECT_LT(r.ballAt().y, 1) << "and the ball is on the ground below";
}

// A press anywhere flips the shelf so the ball resting on it drops through to the ground; once the
// press ends the shelf holds from above again.
TEST(PlatformPhysics, APressDropsABallThroughAOneWayShelf) {
    PlatformRig r({0, 3.7f});
    r.seconds(0.5f);
    ASSERT_NEAR(r.ballAt().y, 3.65f, 0.05f) << "resting on the shelf";
    r.play({{0.05f, "down", {6, 6}}, {0.6f, "up", {6, 6}}});
    r.seconds(1.5f);
    EXPECT_NEAR(r.ballAt().y, 0.4f, 0.05f) << "dropped through onto the ground";
    r.ball().transform().setPosition({0, 4.5f, 0});
    r.body().setVelocity({0, 0});
    r.seconds(1);
    EXPECT_NEAR(r.ballAt().y, 3.65f, 0.05f) << "holds from above again";
}

// A lob onto the shelf: the dots stop on the shelf where the ball comes down, not on the ground
// beneath it.
TEST(PlatformPhysics, TheDotsStopOnTheShelfALobComesDownOn) {
    PlatformRig r({-4, 0.45f});
    PauseMenu::setEasyMode(true);
    r.seconds(3); // the camera is back from the gate and still
    const Vec2 start = r.ballAt();
    r.drag(start + Vec2{-1.13f, -3.48f}, 1.0f);
    r.seconds(0.6f);
    const auto dots = r.preview().dots();
    ASSERT_GE(dots.size(), 5u);
    const Vec2 last = dots.back()->transform().position().xy();
    EXPECT_NEAR(last.y, 3.25f, 0.6f) << "the dots end at " << last.x << ", " << last.y;
    r.seconds(2);
    EXPECT_NEAR(r.ballAt().y, 3.65f, 0.05f) << "the ball lands on the shelf";
    EXPECT_NEAR(last.x, r.ballAt().x, 1.5f);
    PauseMenu::setEasyMode(false);
}

// Every surface a ball lands on carries the strip that stops the dots, on a layer the ball never meets.
TEST(PlatformPhysics, EveryLandingSurfaceHasAStripTheBallPassesThrough) {
    for (const char* prefab :
         {"Ground", "SolidTop", "Cloud", "OneWayPlatform", "FallingPlatform", "TravellingPlatform"}) {
        std::ifstream in(std::string(BONQUIL_SOURCE_ASSETS) + "/prefabs/" + prefab + ".json");
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find("\"tag\": \"groundDetector\""), std::string::npos) << prefab;
        EXPECT_NE(text.find("\"type\": \"GroundDetector\""), std::string::npos) << prefab;
    }
    PlatformRig r({0, 1});
    for (int layer = 0; layer < Physics2D::kLayerCount; ++layer)
        EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(GroundDetector::kLayer, layer)) << layer;
}

} // namespace
} // namespace bq
