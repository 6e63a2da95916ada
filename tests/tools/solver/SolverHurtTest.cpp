// A heart lost on the way is a miss for the solver, during a shot's flight and during its wait,
// even when no life is lost.
#include <gtest/gtest.h>

#include "../../game/ball/BallRig.hpp"
#include "game/level/Enemy.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "tools/solver/BallProbe.hpp"
#include "tools/solver/CandidatePlay.hpp"
#include "tools/solver/SolverRun.hpp"

namespace bq {
namespace {

using Kind = LevelSolver::Outcome::Kind;

/// The one-shot fixture, settled, with a one-heart hazard put on the resting ball.
struct HurtOnTheWay {
    test::BallRig rig{std::string(BONQUIL_TEST_DATA) + "/levels/solver_one_shot.tmj"};
    SolverRun run{rig.engine().engine(), {}};
    BallProbe probe{run};
    CandidatePlay play{run, probe};
    HeartsManager* hearts = nullptr;

    HurtOnTheWay() {
        rig.skipOpening();
        EXPECT_TRUE(probe.settle(30));
        hearts = rig.engine().engine().findObjectOfType<HeartsManager>();
        SceneObject& hazard = rig.engine().make("hazard");
        hazard.transform().setPosition(rig.ball().transform().position());
        auto& c = hazard.addComponent<CircleCollider2D>();
        c.setRadius(1);
        c.setIsTrigger(true);
        hazard.addComponent<Enemy>().damage = 1;
    }
    double now() { return rig.engine().engine().system<InputSystem>()->scriptTime(); }
};

TEST(SolverHurt, AHeartLostInAShotOrItsWaitIsAMiss) {
    for (const double wait : {0.0, 1.5}) { // bitten in the flight, or while waiting to shoot
        SCOPED_TRACE(wait);
        HurtOnTheWay h;
        LevelSolver::Node here;
        here.time = h.now();
        const nlohmann::json shot = {{"angle", 45.0}, {"length", 2.0}, {"wait", wait}};
        EXPECT_EQ(h.play.tryCandidate(here, shot, 0).kind, Kind::Hurt);
        ASSERT_NE(h.hearts, nullptr);
        EXPECT_EQ(h.hearts->respawns, 0) << "a heart, not a life";
        EXPECT_GT(h.hearts->hearts, 0);
    }
}

} // namespace
} // namespace bq
