/*
 * Checks the dotted flight preview: how its path is stepped, where it is cut and where its dots
 * sit. The tests set a start speed with ApplyVelocity and then run at least one frame before they
 * read the path and dots. Easy mode is set through a static call, and the rig turns it on for each
 * test because no dots show without it. Marked ground has to be in the physics world before the
 * path that should meet it is built.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/ball/TrajectoryController.hpp"
#include "game/ui/PauseMenu.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "support/TestEngine.hpp"

namespace bq::BallTrajectory {
namespace {

struct PreviewRig {
    test::TestEngine t{{"PhysicsSystem"}};
    PreviewRig() {
        t.engine().loadSceneNow(std::filesystem::path(std::string(BONQUIL_TEST_DATA) + "/ball/preview.json"));
        PauseMenu::setEasyMode(true);
    }
    TrajectoryController& preview(const std::string& name) {
        return *t.engine().find(name)->getComponent<TrajectoryController>();
    }
    /// A solid box tagged "groundDetector" centred on a world point.
    void detector(Vec2 at) {
        SceneObject& o = t.make("Detector");
        o.setTag("groundDetector");
        o.transform().setPosition({at.x, at.y, 0});
        o.addComponent<BoxCollider2D>().setSize({0.1f, 0.1f});
        t.frames(2); // into the physics world
    }
};

// A path has its start and 100 steps, so 101 points, and covers speed * 100 * 0.05. The number of
// dots is that length over the spacing, rounded down: 1.25 / 0.5 gives 2, and 5 / 0.5 gives 10.
TEST(TrajectoryController, LaysADotEverySpacingAlongThePath) {
    struct Case {
        float speed;
        int dots;
    };
    // 100 gravity-free steps of 0.05 s: speed 0.64 gives a path of 3.2, 6 dots at spacing 0.5.
    for (const Case c : {Case{0.64f, 6}, Case{0.25f, 2}, Case{1.0f, 10}}) {
        SCOPED_TRACE(c.speed);
        PreviewRig r;
        TrajectoryController& p = r.preview("Straight");
        p.ApplyVelocity(Vec2{c.speed, 0});
        r.t.frames(1);
        EXPECT_EQ(p.path().size(), 101u);
        EXPECT_NEAR(p.pathLength(), c.speed * 5, 1e-3f);
        EXPECT_EQ(p.dots().size(), static_cast<std::size_t>(c.dots));
        for (TrajectoryItem* d : p.dots())
            EXPECT_TRUE(d->gameObject().activeInHierarchy());
    }
}

TEST(TrajectoryController, ShowsNothingWithoutAStartSpeedOrWithEasyModeOff) {
    PreviewRig r;
    TrajectoryController& p = r.preview("Straight");
    p.ApplyVelocity(Vec2{0.64f, 0});
    r.t.frames(1);
    ASSERT_EQ(p.dots().size(), 6u);
    PauseMenu::setEasyMode(false);
    r.t.frames(2);
    EXPECT_TRUE(p.dots().empty()) << "easy mode is read every frame";
    PauseMenu::setEasyMode(true);
    // No new ApplyVelocity here: the start speed outlives the time easy mode is off, so the dots
    // come back by themselves.
    r.t.frames(1);
    EXPECT_EQ(p.dots().size(), 6u);
    p.ApplyVelocity(std::nullopt);
    r.t.frames(2);
    EXPECT_TRUE(p.dots().empty());
}

TEST(TrajectoryController, APreviewStartingBelowZeroHasTwoPoints) {
    PreviewRig r;
    TrajectoryController& p = r.preview("Falling");
    p.transform().setPosition({0, -0.5f, 0});
    p.ApplyVelocity(Vec2{10, 0});
    r.t.frames(1);
    EXPECT_EQ(p.path().size(), 2u);
}

TEST(TrajectoryController, IsCutOnlyWhereItComesDownOntoMarkedGround) {
    PreviewRig r;
    TrajectoryController& p = r.preview("Falling");
    p.ApplyVelocity(Vec2{10, 0}); // 0.5 world units a step, falling from the first
    r.t.frames(1);
    // A copy, since the preview is rebuilt below and the uncut points are still needed then.
    const std::vector<TrajectoryController::Data> free = p.path();
    ASSERT_GT(free.size(), 20u);

    // The box is 0.1 wide and the points lie at least 0.5 apart, so point 7 is the one inside it.
    // The cut path still keeps points 8 and 9.
    r.detector(free[7].position);
    p.ApplyVelocity(Vec2{10, 0});
    r.t.frames(1);
    ASSERT_EQ(p.path().size(), 10u) << "points 0 to 9 stay";
    EXPECT_FLOAT_EQ(p.pathLength(), free[9].distanceFromStart);
    for (TrajectoryItem* d : p.dots())
        EXPECT_LE(d->transform().position().x, free[9].position.x + 1e-4f);

    // A path that rises through marked ground is not cut there.
    TrajectoryController& straight = r.preview("Straight");
    straight.transform().setPosition({0, 0.5f, 0});
    straight.ApplyVelocity(Vec2{0, 10});
    r.t.frames(1);
    const std::size_t rising = straight.path().size();
    // At speed 10 a step is 0.5, so point 3 is 1.5 above the start, on the way up.
    r.detector(straight.path()[3].position);
    straight.ApplyVelocity(Vec2{0, 10});
    r.t.frames(1);
    EXPECT_EQ(straight.path().size(), rising);
}

// The dots move by the clock: at time 0.7 the first one is 0.2 along the path, having jumped back
// to the start at 0.5.
TEST(TrajectoryController, DotsCreepOutwardAndShrinkAndFade) {
    PreviewRig r;
    TrajectoryController& p = r.preview("Straight");
    const float startX = p.transform().position().x;
    for (int i = 0; i < 40; ++i) {
        p.ApplyVelocity(Vec2{1, 0});
        r.t.frames(1);
        // speed 1, spacing 0.5: the first dot is (time mod 0.5) along the path
        const float expected = std::fmod(Time::time(), 0.5f);
        ASSERT_FALSE(p.dots().empty());
        EXPECT_NEAR(p.dots().front()->transform().position().x - startX, expected, 1e-3f) << "frame " << i;
    }
    const auto dots = p.dots();
    EXPECT_GT(dots.front()->Scale(), dots.back()->Scale());
    EXPECT_GT(dots.front()->Alpha(), dots.back()->Alpha());
    EXPECT_FLOAT_EQ(dots.front()->transform().localScale().x, dots.front()->Scale());
}

TEST(TrajectoryController, ParabolaPointsAreFoundByDistance) {
    PreviewRig r;
    TrajectoryController& p = r.preview("Straight");
    p.ApplyVelocity(Vec2{1, 0});
    r.t.frames(1);
    const Vec2 start = p.transform().position().xy();
    // The steps are 0.05 long, so 1.23 falls between the points at 1.20 and 1.25. The tolerance of
    // 1e-4 asks for a position worked out between them.
    EXPECT_NEAR(p.GetPositionForParabola(1.23f, 0).x - start.x, 1.23f, 1e-4f);
    // A spacing that rounds past the end puts its dot on the last point, never at the world's origin.
    EXPECT_EQ(p.GetPositionForParabola(99, 0), p.path().back().position);
}

} // namespace
} // namespace bq::BallTrajectory
