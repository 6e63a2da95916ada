// What a player sees of a burst on level 1 as it is authored: the pop where the ball was, the
// arrow on the next aim, the way back to the respawn point and the lives the HUD shows.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/ReportSections.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ParticleBurst.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/game/ball/BallRig.hpp"
#include "tests/game/lives/LivesRig.hpp"
#include "tools/designer/LevelStart.hpp"

namespace bq {
namespace {

struct Level1 {
    test::BallRig r{std::string(BONQUIL_SOURCE_ASSETS) + "/levels/level01.tmj"};
    explicit Level1(bool settle = true) {
        HeartsManager::respawn = {};
        EXPECT_TRUE(LevelStart::skipOpening(r.engine().engine()));
        if (settle) r.seconds(0.5f);
    }
    HeartsManager& hearts() { return *r.engine().engine().findObjectOfType<HeartsManager>(); }
    SceneObject& burst() { return *hearts().particle.get(); }
    Vec2 cameraAt() { return Camera::main()->transform().position().xy(); }
    /// Drops the ball onto the spikes of the first pit and runs until it bursts there.
    Vec2 burstOnTheSpikes() {
        r.ball().transform().setPosition({12, 2.5f, 0});
        r.body().setVelocity({0, 0});
        for (int i = 0; i < 180 && !HeartsManager::justDead; ++i)
            r.frames(1);
        EXPECT_TRUE(HeartsManager::justDead) << "the ball never reached the spikes";
        return r.ballAt();
    }
    /// The ball's section of the run report.
    static nlohmann::json reportedBall() {
        nlohmann::json report;
        for (const auto& section : ReportSections::all())
            section(report);
        return report["ball"];
    }
};

TEST(BallBurst, ThePopPlaysWhereTheBallBurstsOnTheSpikesAndTheLastLifeLeavesNothingBehind) {
    for (const bool lastLife : {false, true}) {
        SCOPED_TRACE(lastLife ? "the last life" : "a life to spare");
        Level1 l;
        if (lastLife) {
            l.hearts().lives = 1;
            l.hearts().chances = 0;
        }
        const Vec2 at = l.burstOnTheSpikes();
        ASSERT_NE(l.burst().getComponent<ParticleBurst>(), nullptr) << "the burst is an effect that plays";
        EXPECT_TRUE(l.burst().getComponent<ParticleBurst>()->isPlaying());
        EXPECT_LT(Vec2::distance(l.burst().transform().position().xy(), at), 1e-3f)
            << "played at " << l.burst().transform().position().x << ", " << l.burst().transform().position().y;
        l.r.seconds(1.4f);
        EXPECT_FALSE(l.burst().getComponent<ParticleBurst>()->isPlaying()) << "it plays once";
        EXPECT_EQ(l.burst().getComponentInChildren<SpriteRenderer>(true), nullptr) << "no disc is left over";
    }
}

TEST(BallArrow, TheAimAfterABurstShowsTheArrowAndTheReportSaysSo) {
    Level1 l;
    const Vec2 start = l.r.ballAt();
    EXPECT_FALSE(l.r.ballController().arrowShown());
    EXPECT_FALSE(Level1::reportedBall()["arrow"]["shown"]);
    l.burstOnTheSpikes();
    l.r.seconds(2.5f); // respawned and resting
    ASSERT_LT(Vec2::distance(l.r.ballAt(), start), 0.5f);
    l.r.drag(l.r.ballAt() + Vec2{-2, -2}, 1.0f);
    l.r.seconds(0.6f);
    EXPECT_TRUE(l.r.ballController().arrowShown());
    const float length = l.r.ballController().arrowLength();
    EXPECT_GT(length, 0.5f);
    const nlohmann::json reported = Level1::reportedBall()["arrow"];
    EXPECT_TRUE(reported["shown"]);
    EXPECT_FLOAT_EQ(reported["length"].get<float>(), length);
    l.r.seconds(0.6f); // released: the ball flies and the arrow is gone
    EXPECT_FALSE(l.r.ballController().arrowShown());
    EXPECT_EQ(Level1::reportedBall()["arrow"]["length"], 0);
}

TEST(BallArrow, TheAimAfterAContinueShowsTheArrow) {
    Level1 l;
    l.hearts().lives = 1;
    l.burstOnTheSpikes();
    l.r.seconds(2.5f);
    ASSERT_TRUE(HeartsManager::stopGame) << "the continue is offered";
    l.hearts().respawnBall(); // where a paid continue ends
    l.r.seconds(1.5f);
    l.r.drag(l.r.ballAt() + Vec2{-2, -2}, 1.0f);
    l.r.seconds(0.6f);
    EXPECT_TRUE(l.r.ballController().arrowShown());
}

TEST(Respawn, BeforeAnyCheckpointTheBallComesBackWhereTheLevelStartedIt) {
    test::LivesRig r({3, 4});
    r.ball.transform().setPosition({8, 1, 0});
    r.burst(1.6f);
    EXPECT_NEAR(r.ball.transform().position().x, 3, 1e-4);
    EXPECT_NEAR(r.ball.transform().position().y, 4, 1e-4);
    EXPECT_EQ(r.gm().respawns, 1);

    // A checkpoint passed moves the respawn point: the ball comes back 0.9 below it.
    SceneObject& checkpoint = r.t.make("checkpoint");
    checkpoint.transform().setPosition({10, 5, 0});
    HeartsManager::respawn = Handle<SceneObject>(checkpoint);
    r.t.seconds(1);
    r.burst(1.6f);
    EXPECT_NEAR(r.ball.transform().position().x, 10, 1e-4);
    EXPECT_NEAR(r.ball.transform().position().y, 4.1f, 1e-4);
}

// As `--start-at` on the spikes does: the level has put the ball at its start, then it is moved.
TEST(Respawn, ABallStartedOnTheSpikesBurstsOnceAndComesBackAtTheLevelsStart) {
    Level1 l(false);
    l.r.ball().transform().setPosition({12, 1.2f, 0});
    l.r.seconds(8);
    EXPECT_EQ(l.hearts().respawns, 1);
    EXPECT_EQ(l.hearts().lives, 2);
    EXPECT_FALSE(HeartsManager::justDead);
    EXPECT_NEAR(l.r.ballAt().x, 6, 0.3f) << "the map's BallStart";
}

TEST(RespawnCamera, TheViewGlidesBackToTheRespawnedBall) {
    Level1 l;
    const Vec2 home = l.cameraAt(); // the view of the ball at its start
    l.r.ball().transform().setPosition({17.5f, 3.6f, 0});
    l.r.body().setVelocity({0, 0});
    l.r.seconds(3); // the view has followed it there
    const Vec2 far = l.cameraAt();
    l.hearts().takeDamage(5, true);
    float largest = 0;
    Vec2 was = l.cameraAt();
    for (int i = 0; i < 240; ++i) {
        l.r.frames(1);
        largest = std::max(largest, Vec2::distance(was, l.cameraAt()));
        was = l.cameraAt();
    }
    EXPECT_GT(Vec2::distance(far, home), 8);
    EXPECT_LT(Vec2::distance(l.cameraAt(), home), 0.3f) << "the view went back to the ball";
    // At most the glide back from the gate: 20 world units per second.
    EXPECT_LE(largest, 20.0f / 60 + 0.01f);
}

TEST(HeartsManagerHud, TheContinueOfferAndTheLosePanelShowNoLifeLeft) {
    for (const int chances : {2, 0}) {
        SCOPED_TRACE(chances ? "the continue offer" : "the lose panel");
        test::LivesRig r;
        r.gm().chances = chances;
        for (int i = 0; i < 3; ++i) {
            r.burst();
            r.t.seconds(1);
        }
        EXPECT_TRUE(chances ? r.retryPanel.activeSelf() : r.losePanel.activeSelf());
        EXPECT_EQ(r.gm().lives, 0);
        EXPECT_EQ(r.lives.getText(), "0");
    }
}

} // namespace
} // namespace bq
