// The gate's doorway and its "still shut" message: a ball already inside when the gate opens,
// a quick leave and return, and the message kept by the gate as the view moves.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/game/lives/LivesRig.hpp"

namespace bq {
namespace {

/// The lives rig with a camera looking at (4, 0), the message canvas, a gate at (10, 0) and one bird.
struct DoorwayRig : test::LivesRig {
    Camera& view;
    Canvas& canvas;
    SceneObject& message;
    SceneObject& gate;
    EndLevel* end = nullptr;

    DoorwayRig()
        : LivesRig({0, 0}), view(camera.addComponent<Camera>()), canvas(t.make("CanvasText").addComponent<Canvas>()),
          message(t.make("GateText", &canvas.gameObject())), gate(t.make("Gate")) {
        camera.setTag("MainCamera");
        camera.transform().setPosition({4, 0, -10});
        auto& rect = message.addComponent<RectTransform>();
        rect.sizeDelta = {900, 110};
        message.addComponent<CanvasGroup>().setAlpha(0);
        message.setActive(false);
        end = &test::makeGate(gate);
        t.make("bird").setTag("Bird");
        t.make("Points").addComponent<GatePoints>();
        t.frames(1);
    }
    void ballTo(Vec2 at, int frames = 3) {
        ball.transform().setPosition({at.x, at.y, 0});
        t.frames(frames);
    }
    [[nodiscard]] float messageAlpha() const { return message.getComponent<CanvasGroup>()->alpha(); }
    /// The message's centre on screen, in pixels; NaN when it is not drawn.
    Vec2 messageOnScreen() {
        for (const UiElement& e : canvas.elements(t.engine().screenWidth(), t.engine().screenHeight()))
            if (e.object == &message) return e.screen.center();
        return {NAN, NAN};
    }
};

TEST(GateDoorway, ABallRestingInTheDoorwayWinsWhenTheGateOpens) {
    DoorwayRig g;
    g.ballTo({10, 0}, 30);
    EXPECT_FALSE(g.end->win);
    EXPECT_FALSE(HeartsManager::won);
    GatePoints::pointsCollected = 1;
    g.t.frames(3);
    EXPECT_TRUE(g.end->win);
    EXPECT_TRUE(HeartsManager::won) << "the ball waiting in the doorway is taken in";
    g.t.seconds(2.6f);
    EXPECT_TRUE(EndLevel::winShown);
}

TEST(GateDoorway, ABallThatLeftTheDoorwayBeforeTheGateOpenedIsNotTakenIn) {
    DoorwayRig g;
    g.ballTo({10, 0});
    g.ballTo({0, 0});
    GatePoints::pointsCollected = 1;
    g.t.frames(3);
    EXPECT_FALSE(HeartsManager::won);
}

TEST(GateDoorway, AQuickLeaveAndReturnKeepsTheMessageOnWhileTheBallIsInside) {
    DoorwayRig g;
    g.ballTo({10, 0});
    g.t.seconds(1.2f);
    EXPECT_NEAR(g.messageAlpha(), 1, 1e-3f);
    g.ballTo({0, 0});
    g.t.seconds(0.3f); // the fade-out is under way
    g.ballTo({10, 0});
    g.t.seconds(1.5f); // past the end of the fade-out that the return cut short
    EXPECT_TRUE(g.message.activeSelf());
    EXPECT_NEAR(g.messageAlpha(), 1, 1e-3f);
    g.ballTo({0, 0});
    g.t.seconds(1.2f);
    EXPECT_FALSE(g.message.activeSelf()) << "a leave for good still fades it out and switches it off";
}

TEST(GateDoorway, TheMessageStaysAboveTheGateAsTheViewMoves) {
    DoorwayRig g;
    g.ballTo({10, 0});
    for (const float cameraX : {4.0f, 9.0f}) {
        SCOPED_TRACE(cameraX);
        g.camera.transform().setPosition({cameraX, 0, -10});
        g.t.frames(2);
        const Vec2 want = g.view.worldToScreenPoint(Vec2{10, 2.6f});
        const Vec2 at = g.messageOnScreen();
        EXPECT_NEAR(at.x, want.x, 2.0f);
        EXPECT_NEAR(at.y, want.y, 2.0f);
    }
}

} // namespace
} // namespace bq
