// Confetti comes with the win panel, once, and stays away for a player who asked for less motion.
#include <gtest/gtest.h>

#include "platform/ui/Canvas.hpp"
#include "platform/ui/Confetti.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/game/lives/LivesRig.hpp"

namespace bq {
namespace {

TEST(WinConfetti, ComesOnceWithTheWinPanelUnlessMotionIsReduced) {
    // Each round has a rig of its own, so nothing thrown in the first can be seen in the second.
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduced motion" : "full motion");
        test::LivesRig r({0, 0});
        // The preference is written before the first frame, so it is in place whenever the win
        // looks it up.
        r.t.engine().prefs().setInt("ReduceMotion", reduceMotion ? 1 : 0);
        SceneObject& canvas = r.t.make("Canvas");
        canvas.addComponent<Canvas>();
        SceneObject& panel = r.t.make("LevelWinPanel", &canvas);
        panel.addComponent<RectTransform>();
        // The panel and the confetti both start inactive, so finding them active later is the work
        // of the win.
        panel.setActive(false);
        SceneObject& thrown = r.t.make("Confetti", &canvas);
        thrown.addComponent<RectTransform>();
        auto& confetti = thrown.addComponent<Confetti>();
        thrown.setActive(false);
        SceneObject& gate = r.t.make("Gate");
        gate.setTag("Gate");
        gate.transform().setPosition({10, 0, 0});
        auto& box = gate.addComponent<BoxCollider2D>();
        box.setSize({1.4f, 2.2f});
        box.setIsTrigger(true);
        gate.addComponent<EndLevel>();
        r.t.make("Points").addComponent<GatePoints>(); // no birds: the gate is open
        // The gate gets two frames to start while the ball is still at x 0, ten units away. Only
        // the move below brings them together.
        r.t.frames(2);
        r.ball.transform().setPosition({10, 0, 0});
        r.t.seconds(2.8f);
        ASSERT_TRUE(EndLevel::winShown);
        EXPECT_TRUE(panel.activeSelf());
        EXPECT_EQ(thrown.activeSelf(), !reduceMotion);
        EXPECT_EQ(confetti.isPlaying(), !reduceMotion);
        // Half a second beyond the confetti's lifetime, so a second throw in the meantime would
        // still be playing.
        r.t.seconds(confetti.lifetime + 0.5f);
        EXPECT_FALSE(confetti.isPlaying()) << "it is thrown once";
    }
}

} // namespace
} // namespace bq
