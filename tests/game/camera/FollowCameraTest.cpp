#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "../ball/BallRig.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/Camera.hpp"
#include "support/GameRun.hpp"

namespace bq {
namespace {

using test::BallRig;

/// A camera with `FollowCamera` over a bare ball between the two walls, on a screen of the given size,
/// with no countdown and an instant glide.
struct CameraRig {
    test::TestEngine t;
    SceneObject* ball;
    FollowCamera* follow;
    Camera* camera;
    CameraRig(int width, int height, float ballX = 0)
        : t({}, [&] {
              EngineConfig c;
              c.width = width;
              c.height = height;
              return c;
          }()) {
        FollowCamera::following = true;
        HeartsManager::stopGame = false;
        ball = &t.make("Ball");
        ball->setTag("ball");
        ball->transform().setPosition({ballX, 1, 0});
        // A level, with its gate where the ball is: the level-start glide ends where it began.
        t.scene().setBuildIndex(2);
        SceneObject& gate = t.make("Gate");
        gate.setTag("Gate");
        gate.transform().setPosition({ballX, 1, 0});
        t.make("wallmiddle (3)").transform().setPosition({-20, 0, 0});
        t.make("wallmiddle (12)").transform().setPosition({20, 0, 0});
        SceneObject& cam = t.make("Main Camera");
        camera = &cam.addComponent<Camera>(); // authored size 5
        follow = &cam.addComponent<FollowCamera>();
        follow->countdownValue = 0;
        follow->lerpTime = 0;
    }
    Vec3 at() const { return follow->transform().position(); }
};

TEST(FollowCamera, FitsTheZoomAndOffsetToTheScreen) {
    struct Case {
        int w, h;
        float size, cf, startY, groundY, upperGroundY;
    };
    for (const Case c : {Case{1440, 720, 5.5f, 4.5f, 0.4f, 0.4f, -1.0f},       // 2:1
                         Case{1280, 800, 8.56f, -1.0f, 0.4f, 2.12f, 2.12f},    // 16:10
                         Case{1024, 768, 8.56f, 0.0f, 2.12f, 2.12f, 2.12f}}) { // 4:3
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        CameraRig r(c.w, c.h);
        r.t.frames(1);
        EXPECT_FLOAT_EQ(r.camera->orthographicSize, c.size);
        EXPECT_FLOAT_EQ(r.follow->boundCorrection(), c.cf);
        EXPECT_FLOAT_EQ(r.follow->offset.y, c.startY);
        r.follow->SetOffset(0.4f); // a landing on other ground
        EXPECT_FLOAT_EQ(r.follow->offset.y, c.groundY);
        r.follow->SetOffset(-1); // a landing on "platformaGore"
        EXPECT_FLOAT_EQ(r.follow->offset.y, c.upperGroundY);
        EXPECT_FLOAT_EQ(r.camera->orthographicSize, c.size);
        EXPECT_FLOAT_EQ(r.follow->offset.z, -260.5f);
    }
}

TEST(FollowCamera, TheLeftWallAlwaysBoundsTheRightOnlyWithKu) {
    // 16:9 at authored size 5: half-width 8.89, correction 4.5; walls bound at -17 and 17.
    const float half = 5.0f * 1280 / 720;
    struct Case {
        float ballX;
        bool boundByRightWall;
        float expectedX;
    };
    for (const Case c : {Case{-15, false, -17 + half - 4.5f}, Case{15, false, 15}, Case{15, true, 17 - half + 4.5f},
                         Case{0, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.ballX) + (c.boundByRightWall ? " ku" : ""));
        CameraRig r(1280, 720, c.ballX);
        r.follow->boundByRightWall = c.boundByRightWall;
        r.t.seconds(4);
        EXPECT_NEAR(r.at().x, c.expectedX, 1e-3f);
        EXPECT_NEAR(r.at().y, 1 + 0.4f, 1e-3f);
    }
}

// The first frame shows the ball where the follow puts it, not the camera's authored spot and a
// pan from there; near the left wall the bound holds from that frame too.
TEST(FollowCamera, TheFirstFrameAlreadyFramesTheBall) {
    const float half = 5.0f * 1280 / 720;
    for (const auto& [ballX, expectedX] : {std::pair{10.0f, 10.0f}, std::pair{-15.0f, -17 + half - 4.5f}}) {
        CameraRig r(1280, 720, ballX);
        r.follow->countdownValue = 2; // following, not yet gliding to the gate
        r.t.frames(1);
        EXPECT_NEAR(r.at().x, expectedX, 1e-3f) << "ball at " << ballX;
        EXPECT_NEAR(r.at().y, 1 + 0.4f, 1e-3f);
    }
}

TEST(FollowCamera, StandsStillWhileTheGameIsStoppedOrTheSwitchIsOff) {
    CameraRig r(1280, 720, 0);
    r.t.seconds(3);
    const Vec3 before = r.at();
    r.ball->transform().setPosition({5, 6, 0});
    FollowCamera::following = false;
    r.t.seconds(0.5f);
    EXPECT_EQ(r.at(), before);
    FollowCamera::following = true;
    HeartsManager::stopGame = true;
    r.t.seconds(0.5f);
    EXPECT_EQ(r.at(), before);
    HeartsManager::stopGame = false;
    r.t.seconds(3);
    EXPECT_NEAR(r.at().x, 5, 1e-3f);
}

TEST(FollowCamera, CountsDownGlidesToTheGateAndBack) {
    BallRig r(BallRig::data("flight.json")); // the template's camera, the gate at (0, 15)
    FollowCamera& follow = *r.engine().engine().find("Main Camera")->getComponent<FollowCamera>();
    follow.countdownValue = 2;
    follow.lerpTime = 2;
    const Vec3 gateView = Vec3{0, 15, 0} + follow.offset;
    float unlocked = -1, atGateFrom = -1, atGateTo = -1;
    bool returned = false;
    Vec3 from;
    for (int i = 0; i < 60 * 7; ++i) {
        r.frames(1);
        const float t = Time::time();
        if (unlocked < 0 && r.ballController().enabled()) unlocked = t;
        const bool atGate = Vec3::distance(follow.transform().position(), gateView) < 1e-3f;
        if (atGate && atGateFrom < 0) atGateFrom = t;
        if (atGate) atGateTo = t;
        if (unlocked == t) {
            EXPECT_FALSE(follow.startMoving) << "the way back starts at the travelling speed";
            from = follow.transform().position();
        } else if (unlocked > 0 && !returned) {
            // At most 20 units a second on the way back, until it is within 0.2 of the ball's view.
            EXPECT_LE(Vec3::distance(follow.transform().position(), from), 20.0f / 60.0f + 1e-3f);
            from = follow.transform().position();
            returned = follow.startMoving;
        }
    }
    EXPECT_NEAR(unlocked, 4.0f, 0.05f) << "the ball is locked for the countdown and the glide";
    EXPECT_NEAR(atGateFrom, 3.48f, 0.05f);
    EXPECT_NEAR(atGateTo, 4.0f, 0.05f);
    EXPECT_TRUE(returned) << "back near the ball, the camera follows smoothly again";
}

TEST(FollowCamera, TheCountdownStandsStillWhilePaused) {
    BallRig r(BallRig::data("flight.json"));
    FollowCamera& follow = *r.engine().engine().find("Main Camera")->getComponent<FollowCamera>();
    follow.countdownValue = 2;
    r.seconds(0.5f);
    Time::setTimeScale(0);
    r.seconds(3);
    EXPECT_TRUE(follow.countingDown());
    EXPECT_FLOAT_EQ(follow.remainingCountdown(), 2);
    EXPECT_FALSE(r.ballController().enabled());
    Time::setTimeScale(1);
    r.seconds(1.6f);
    EXPECT_FALSE(follow.countingDown());
}

// A level without a gate says so, and its opening glide holds the camera where it was instead of
// sweeping it to the world's origin.
TEST(FollowCamera, ALevelWithoutAGateIsReportedAndHoldsStill) {
    test::LogCapture log;
    test::TestEngine t;
    FollowCamera::following = true;
    HeartsManager::stopGame = false;
    t.scene().setBuildIndex(3);
    SceneObject& ball = t.make("Ball");
    ball.setTag("ball");
    ball.transform().setPosition({30, 12, 0});
    SceneObject& cam = t.make("Main Camera");
    cam.transform().setPosition({30, 14, -10}); // over the ball
    cam.addComponent<Camera>();
    FollowCamera& follow = cam.addComponent<FollowCamera>();
    follow.countdownValue = 0;
    follow.lerpTime = 1;
    EXPECT_TRUE(log.contains("FollowCamera on \"Main Camera\": door"));
    t.frames(1);
    const Vec3 start = follow.transform().position();
    for (int i = 0; i < 50; ++i) {
        t.frames(1);
        ASSERT_LT(Vec3::distance(follow.transform().position(), start), 1e-3f) << "frame " << i << " of the glide";
    }
}

/// Plays level 14's map from `map` with the level's solution for `frames` frames; returns its report.
nlohmann::json playLevel14From(const test::TempDir& dir, const std::filesystem::path& map, int frames) {
    const test::GameRun run =
        test::runHeadless(dir, {"--scene", map.string(), "--input",
                                std::string(BONQUIL_SOURCE_ASSETS) + "/levels/solutions/solve_level14.json", "--frames",
                                std::to_string(frames)});
    EXPECT_EQ(run.status, 0) << run.output;
    return run.report;
}

// A designer's copy of a level, opened from a folder of its own, opens with the same look at the
// gate and then frames the ball as the level in place does, not trailing it from the world's origin.
TEST(FollowCamera, ALevelMapOutsideTheLevelsFolderFollowsTheBall) {
    test::TempDir dir;
    const auto inPlace = std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "levels/level14.tmj";
    const auto draft = dir.path() / "drafts" / "level14.tmj";
    std::filesystem::create_directories(draft.parent_path());
    std::filesystem::copy_file(inPlace, draft);
    // Past the opening, resting after the first shot of the level's solution.
    const auto there = playLevel14From(dir, inPlace, 365);
    const auto r = playLevel14From(dir, draft, 365);
    EXPECT_EQ(r["log"]["errors"], 0);
    const float ballX = r["ball"]["x"], ballY = r["ball"]["y"];
    EXPECT_GT(ballX, 8.0f) << "the first shot has left the start";
    EXPECT_LT(std::abs(float(r["camera"]["x"]) - ballX), 1.5f) << r["camera"] << " for the ball at " << r["ball"];
    EXPECT_LT(std::abs(float(r["camera"]["y"]) - ballY), 2.5f) << r["camera"] << " for the ball at " << r["ball"];
    EXPECT_NEAR(float(r["camera"]["x"]), float(there["camera"]["x"]), 0.05f);
    EXPECT_NEAR(float(r["camera"]["y"]), float(there["camera"]["y"]), 0.05f);
}

} // namespace
} // namespace bq
