/*
 * Presses the back key on the start scene, turns the mouse wheel over the achievements list, and
 * plays a script that does both, checking which panels are up and where the list stands. back()
 * and the wheel lambda follow one order: begin an input frame, add the event, run an engine frame
 * so the menus react, then begin another input frame. The script test hands its events to the
 * InputSystem instead and lets engine time bring them up.
 */
#include <gtest/gtest.h>

#include "game/ui/MenuRig.hpp"
#include <nlohmann/json.hpp>

#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"

namespace bq {
namespace {
using test::MenuRig;

// The last beginFrame ends the press, so the frames a test runs afterwards do not take it for a
// second one; here a second press would undo the first by closing the question it raised.
void back(MenuRig& g) {
    Input::beginFrame();
    Input::pressBack();
    g.frames(1);
    Input::beginFrame();
}

bool shown(MenuRig& g, const char* name) { return g.object(name).activeInHierarchy(); }
} // namespace

// Each panel of the start scene, or a question on one, closes by the back key as its own control
// closes it; what lies beneath stays.
TEST(StartSceneBack, TheBackKeyClosesThePanelThatIsUp) {
    const struct {
        const char* open;    // shown by the test
        const char* beneath; // "" or the panel it sits on, which stays
    } cases[] = {
        {"SettingsPanel", ""},
        {"StatsPanel", ""},
        {"AchievementsPanel", ""},
        {"SocialLinkPopup", ""},
        {"CloudOffPanel", "SettingsPanel"},
        {"CloudOnPanel", "SettingsPanel"},
        {"LinkPopup", "SettingsPanel"},
    };
    // A new rig per case, so no panel left up by one case can take the next one's key press. With
    // CloudOffPanel over SettingsPanel, one press must close the first and leave the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        MenuRig g;
        g.seconds(1);
        if (*c.beneath) g.object(c.beneath).setActive(true);
        g.object(c.open).setActive(true);
        g.frames(1);
        back(g);
        EXPECT_FALSE(shown(g, c.open));
        if (*c.beneath) {
            EXPECT_TRUE(shown(g, c.beneath));
        }
        EXPECT_FALSE(shown(g, "QuitPanel")) << "a panel closed: nothing is asked";
        EXPECT_FALSE(g.engine().quitRequested());
    }
}

TEST(StartSceneBack, WithNothingUpTheBackKeyAsksBeforeQuitting) {
    MenuRig g;
    g.frames(2); // the settings panel is up off-screen for its set-up: not for the player
    back(g);
    EXPECT_TRUE(shown(g, "QuitPanel"));
    g.seconds(1);
    EXPECT_FALSE(shown(g, "SettingsPanel")) << "its set-up over, the settings stay hidden";
    EXPECT_TRUE(shown(g, "QuitPanel"));

    back(g); // the key again means stay
    EXPECT_FALSE(shown(g, "QuitPanel"));
    EXPECT_FALSE(g.engine().quitRequested());

    // The question is raised anew before each button is tried, so stay and quit both start from
    // the same state.
    back(g);
    g.click(1160, 670); // stay, on the right
    EXPECT_FALSE(shown(g, "QuitPanel"));
    EXPECT_FALSE(g.engine().quitRequested());

    back(g);
    g.click(760, 670); // quit
    EXPECT_TRUE(g.engine().quitRequested());
}

TEST(ScrollRect, TheMouseWheelScrollsTheListUnderThePointer) {
    MenuRig g;
    g.seconds(1);
    g.object("AchievementsPanel").setActive(true);
    g.frames(2);
    auto& list = *g.object("AchievementsList").getComponent<ScrollRect>();
    ASSERT_FLOAT_EQ(list.verticalNormalizedPosition(), 1) << "the list opens at its top";
    // Moves the pointer before scrolling, because the list reacts according to what lies under it.
    // Negative notches turn the wheel down, towards position 0; 1 is the top.
    const auto wheel = [&](Vec2 at, float notches) {
        Input::beginFrame();
        Input::move(at);
        Input::scroll({0, notches});
        g.frames(1);
        Input::beginFrame();
    };
    const UiRect view = g.object("AchievementsList").getComponent<RectTransform>()->screenRect();
    wheel(view.center(), -3);
    const float down = list.verticalNormalizedPosition();
    EXPECT_LT(down, 1) << "a turn down shows later rows";
    // 20 units left of the list's edge at the same height, so only the horizontal position differs
    // from the turn that worked.
    wheel({view.x - 20, view.center().y}, -3);
    EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), down) << "beside the list the wheel moves nothing";
    // 100 and -1000 notches are meant to overshoot the list, so the position has to stop at
    // exactly 1 and 0.
    wheel(view.center(), 100);
    EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 1) << "held at the top";
    wheel(view.center(), -1000);
    EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 0) << "held at the bottom";
}

// An input script reaches the menus' back key and the wheel, so a run can be shown headless.
TEST(StartSceneBack, AScriptsBackAndWheelEventsReachTheMenus) {
    MenuRig g(-1, true);
    const InputScript script = InputScript::parse(nlohmann::json::parse(R"({"events": [
        {"t": 1.0, "type": "back"},
        {"t": 1.5, "type": "back"},
        {"t": 2.0, "type": "move", "x": 640, "y": 400, "space": "screen"},
        {"t": 2.5, "type": "wheel", "notches": -4}]})"),
                                                  "menus.json");
    EXPECT_EQ(InputScript::parse(script.toJson(), "again").events, script.events) << "what is written reads back";
    g.engine().system<InputSystem>()->play(script, "menus.json");
    // At 1.2 s the back event of 1.0 has raised the question; at 1.7 s the one of 1.5 has closed
    // it. The list is then shown before the move at 2.0 and the wheel at 2.5, both over by 2.7 s.
    g.seconds(1.2f);
    EXPECT_TRUE(shown(g, "QuitPanel"));
    g.seconds(0.5f);
    EXPECT_FALSE(shown(g, "QuitPanel"));
    g.object("AchievementsPanel").setActive(true);
    g.seconds(1);
    EXPECT_LT(g.object("AchievementsList").getComponent<ScrollRect>()->verticalNormalizedPosition(), 1);
    // A wheel event has to say its notches; without them parsing throws instead of assuming a
    // number.
    EXPECT_THROW(
        (void)InputScript::parse(nlohmann::json::parse(R"({"events": [{"t": 0, "type": "wheel"}]})"), "w.json"),
        InputScriptError);
}

} // namespace bq
