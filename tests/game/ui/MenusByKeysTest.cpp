/*
 * Drives the menus by keyboard and gamepad, and checks where the focus ring goes and what a press
 * does. Every test runs twice, once with SDL events injected into the input system and once with
 * the same presses played as an input script; the fixture puts the choice in a file-wide variable
 * that the press helpers read. Each press advances one frame, so the focus can be checked as soon
 * as the helper returns. The screen tests collect buttons from the object tree, compare them with
 * what the focus says it can reach, then walk to each by arrows and press it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/MenuRig.hpp"
#include "game/ui/UISlider.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

namespace bq {
namespace {
using test::MenuRig;

// The reference belongs to the rig's engine and must not outlive the rig.
UiFocus& focus(MenuRig& g) { return g.engine().system<UiSystem>()->focus(); }

// The same presses come from the window's events or from an input script's.
enum class Path { Window, Script };
// Read by key and pad. The fixture sets it before each test and puts Window back afterwards, so
// one test's choice does not leak into the next.
Path path = Path::Window;

// The rig must be built with `scripted` true: without it the engine is given no InputSystem to
// inject into.
void send(MenuRig& g, SDL_Event e) {
    g.engine().system<InputSystem>()->inject(e);
    g.frames(1);
}

// A press and its release, due in the next frame.
void play(MenuRig& g, InputScript::Event down, InputScript::Event up) {
    g.engine().system<InputSystem>()->play(InputScript{{std::move(down), std::move(up)}, {}}, "menu keys");
    g.frames(1);
}

// A script names the key by SDL's own name for it, so the scancode is used on the window path
// only. That path sends the press without a release. Callers pass a scancode for keys such as
// Return and Escape and leave it unknown for the arrows.
void key(MenuRig& g, SDL_Keycode k, SDL_Scancode s = SDL_SCANCODE_UNKNOWN) {
    if (path == Path::Script) {
        InputScript::Event down, up;
        down.type = InputScript::Type::KeyDown;
        up.type = InputScript::Type::KeyUp;
        down.name = up.name = SDL_GetKeyName(k);
        play(g, down, up);
        return;
    }
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = s;
    send(g, e);
}

// A script has one Button type for both edges, told apart by `down`, which the release leaves at
// its default. The window path sends the press alone.
void pad(MenuRig& g, SDL_GameControllerButton b) {
    if (path == Path::Script) {
        InputScript::Event down, up;
        down.type = up.type = InputScript::Type::Button;
        down.name = up.name = SDL_GameControllerGetStringForButton(b);
        down.down = true;
        play(g, down, up);
        return;
    }
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(b);
    send(g, e);
}

// In pixels of the 1280x720 screen, not in the canvas's reference units; the object must have a
// RectTransform.
Vec2 centre(const SceneObject& o) { return o.getComponent<RectTransform>()->screenRect().center(); }

// Walks the focus to `target` by arrow keys as a player finding their way would: along the moves
// already seen when they lead there, else trying an arrow not yet tried from the nearest control
// that has one.
bool reach(MenuRig& g, const SceneObject& target) {
    // An arrow's index here is also its slot in a control's array of moves, so both must keep the
    // same order.
    static constexpr SDL_Keycode kArrows[] = {SDLK_RIGHT, SDLK_LEFT, SDLK_DOWN, SDLK_UP};
    std::map<const SceneObject*, std::array<const SceneObject*, 4>> seen; // nullptr: not tried
    // Gives a control's four slots, adding them empty the first time it is met. The references
    // stay good while others are added, as std::map does not move its entries.
    const auto tried = [&](const SceneObject* o) -> std::array<const SceneObject*, 4>& {
        return seen.try_emplace(o, std::array<const SceneObject*, 4>{}).first->second;
    };
    // The limit turns a walk that never arrives, say because a move does not lead to the same
    // place twice, into a failure instead of a hang.
    for (int press = 0; press < 400; ++press) {
        const SceneObject* at = focus(g).focused();
        if (!at) return false;
        if (at == &target) return true;
        // The first arrow of a shortest path, over the moves seen, to the target or to an untried arrow.
        std::map<const SceneObject*, int> firstArrow{{at, -1}};
        // The search goes breadth first, so whatever it finds first is the fewest presses away.
        // `firstArrow` doubles as the set of visited controls; the -1 stored for the start is
        // never used, since moves out of the start take their own index.
        std::deque<const SceneObject*> todo{at};
        int toTarget = -1, toUntried = -1;
        while (!todo.empty() && toTarget < 0) {
            const SceneObject* o = todo.front();
            todo.pop_front();
            for (int k = 0; k < 4; ++k) {
                const SceneObject* next = tried(o)[static_cast<std::size_t>(k)];
                const int first = o == at ? k : firstArrow[o];
                if (!next) {
                    // Only the first untried arrow is kept, which is the nearest. If all four
                    // arrows of A are known, Right leads to B and B's Down is untried, this stores
                    // A's Right; the next round starts at B and presses Down.
                    if (toUntried < 0) toUntried = first;
                    continue;
                }
                if (firstArrow.contains(next)) continue;
                firstArrow[next] = first;
                if (next == &target) toTarget = first;
                todo.push_back(next);
            }
        }
        // A known way to the target wins over exploring.
        const int k = toTarget >= 0 ? toTarget : toUntried;
        // Every arrow of every control found from here has been tried and none led to the target,
        // so it cannot be reached.
        if (k < 0) return false;
        key(g, kArrows[k]);
        // Records where the press led. An arrow that moved nothing stores the control itself,
        // which marks it as tried; a lost focus stores null and ends the walk in the next round.
        tried(at)[static_cast<std::size_t>(k)] = focus(g).focused();
    }
    return false;
}

// Every shown button under `root` (`except` and what is under it left out).
std::vector<SceneObject*> buttonsUnder(SceneObject& root, const SceneObject* except = nullptr) {
    // Walks the tree with a stack of its own, so the result is in no useful order. A hidden object
    // is dropped together with everything below it.
    std::vector<SceneObject*> out;
    std::vector<SceneObject*> todo{&root};
    while (!todo.empty()) {
        SceneObject* o = todo.back();
        todo.pop_back();
        if (!o->activeInHierarchy() || o == except) continue;
        // True when a shown child button fills exactly the same rectangle. The outer button is
        // then left out and the child, visited later, stands for both.
        const auto coveredByItsOwn = [&] {
            const UiRect r = o->getComponent<RectTransform>()->screenRect();
            return std::any_of(o->children().begin(), o->children().end(), [&](const SceneObject* c) {
                return c->activeInHierarchy() && c->getComponent<Button>() &&
                       c->getComponent<RectTransform>()->screenRect() == r;
            });
        };
        // The cover check comes last because it uses the RectTransform without testing for null,
        // so it should run only on objects already known to be buttons.
        if (auto* b = o->getComponent<Button>(); b && b->isInteractable() && b->focusable && !coveredByItsOwn())
            out.push_back(o);
        for (SceneObject* c : o->children())
            todo.push_back(c);
    }
    return out;
}

// Every button of the screen is reachable and nothing else is; each is reached by arrow keys and
// pressed by Enter. The presses run no bindings: what a control does is its click's own test.
void pressEveryButton(MenuRig& g, const std::string& screen, std::vector<SceneObject*> expected) {
    SCOPED_TRACE(screen);
    key(g, SDLK_DOWN); // shows the ring
    ASSERT_NE(focus(g).focused(), nullptr);
    std::vector<SceneObject*> reachable = focus(g).reachable(g.engine().screenWidth(), g.engine().screenHeight());
    // Both lists are sorted by address, since they are gathered in different orders and only their
    // membership matters. A control listed twice in one of them would still show as a mismatch.
    std::sort(reachable.begin(), reachable.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reachable, expected) << "the screen's controls, and only they, take the focus";
    for (SceneObject* target : expected) {
        SCOPED_TRACE(target->name());
        ASSERT_TRUE(reach(g, *target)) << "not reached from " << focus(g).focused()->name();
        auto& button = *target->getComponent<Button>();
        // Bindings are held in two places, and both are emptied before the counter goes in.
        // Otherwise a press could close the panel or change the scene, and the remaining targets
        // would be gone.
        button.onClick.clear();
        button.removeAllListeners();
        int presses = 0;
        button.addListener([&] { ++presses; });
        key(g, SDLK_RETURN, SDL_SCANCODE_RETURN);
        EXPECT_EQ(presses, 1);
        EXPECT_TRUE(focus(g).visible());
    }
}
// Passes the test's parameter on to the free helper functions, which cannot call GetParam
// themselves.
class MenusByKeys : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override { path = GetParam(); }
    void TearDown() override { path = Path::Window; }
};
} // namespace

TEST_P(MenusByKeys, EveryControlOfTheStartScenesScreensIsReachedAndPressed) {
    const char* panels[] = {"", // the main menu itself
                            "SettingsPanel",
                            "StatsPanel",
                            "AchievementsPanel",
                            "SocialLinkPopup",
                            "QuitPanel",
                            "CloudOffPanel",
                            "CloudOnPanel",
                            "LinkPopup",
                            "PopupForce",
                            "PopUpSoft"};
    for (const char* name : panels) {
        // Each panel gets a new rig, because pressEveryButton strips the bindings from the buttons
        // it presses.
        MenuRig g(-1, true);
        g.seconds(1);
        std::vector<SceneObject*> expected;
        if (*name) {
            SceneObject& panel = g.object(name);
            // A panel nested in the settings stays hidden while they are, and buttonsUnder would
            // then return nothing for it, so the settings are shown first.
            if (panel.isChildOf(g.object("SettingsPanel"))) g.object("SettingsPanel").setActive(true);
            panel.setActive(true);
            g.frames(2);
            expected = buttonsUnder(panel);
        } else {
            // The main menu has no panel name to look up, so it is found as the parent of one of
            // its controls.
            expected = buttonsUnder(*g.object("TapToPlay").parent());
        }
        pressEveryButton(g, *name ? name : "main menu", expected);
    }
}

TEST_P(MenusByKeys, EveryControlOfTheLevelSelectionIsReachedAndPressed) {
    MenuRig g(5, true);
    g.selection();
    g.seconds(1);
    SceneObject& canvas = *g.object("Back").parent();
    std::vector<SceneObject*> expected;
    // Keeps centres strictly between 0 and 1280: a button at x 1500 is 860 from the middle and is
    // left out, as it lies on a page off screen.
    for (SceneObject* b : buttonsUnder(canvas))
        if (std::abs(centre(*b).x - 640) < 640) expected.push_back(b); // the first page's, and the arrows
    pressEveryButton(g, "level selection", expected);
}

TEST_P(MenusByKeys, EveryPanelOfALevelIsReachedAndPressed) {
    const char* panels[] = {"PausePanel",    "RetryConfirm", "MenuConfirm",     "ContinuePanel", "LosePanel",
                            "LevelWinPanel", "ConfirmHeart", "ConfirmEasyMode", "RateUI",        "AskEasyMode"};
    for (const char* name : panels) {
        MenuRig g(-1, true);
        g.level();
        g.seconds(0.5f);
        SceneObject& panel = g.object(name);
        // Shown directly instead of through play, so no win, loss or purchase has to be staged to
        // get here.
        panel.setActive(true);
        g.frames(2);
        pressEveryButton(g, name, buttonsUnder(panel));
    }
}

// A keyboard player's way in and out of a panel: the first key only shows the ring, Enter opens
// the settings, the focus stays inside them, Escape closes them and the focus is back where it was.
TEST_P(MenusByKeys, APanelKeepsTheFocusAndGivesItBackWhenItCloses) {
    MenuRig g(-1, true);
    g.seconds(1);
    EXPECT_FALSE(focus(g).visible()) << "no ring before a key";
    key(g, SDLK_RIGHT);
    ASSERT_TRUE(focus(g).visible());
    const SceneObject* first = focus(g).focused();
    SceneObject& settings = g.object("SettingsButton");
    ASSERT_TRUE(reach(g, settings));
    EXPECT_NE(first, nullptr);
    key(g, SDLK_RETURN, SDL_SCANCODE_RETURN);
    g.seconds(0.5f);
    SceneObject& panel = g.object("SettingsPanel");
    ASSERT_TRUE(panel.activeInHierarchy());
    for (SDL_Keycode k : {SDLK_UP, SDLK_LEFT, SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN}) {
        // Checked after every arrow, since a focus that left the panel and came back would pass a
        // single check at the end.
        key(g, k);
        ASSERT_TRUE(focus(g).focused()->isChildOf(panel)) << "the panel that is up keeps the focus";
    }
    key(g, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    g.seconds(0.5f);
    EXPECT_FALSE(panel.activeInHierarchy());
    EXPECT_TRUE(focus(g).visible());
    EXPECT_EQ(focus(g).focused(), &settings) << "back on the control that opened the panel";
}

TEST_P(MenusByKeys, AGamepadMovesPressesAndGoesBack) {
    MenuRig g(-1, true);
    g.seconds(1);
    pad(g, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_TRUE(focus(g).visible());
    // The d-pad steps like the arrows.
    while (focus(g).focused() != &g.object("SettingsButton")) {
        const SceneObject* at = focus(g).focused();
        // The step follows the larger part of the offset, and y grows downwards: an offset of (40,
        // -120) gives a press of Up.
        const Vec2 d = centre(g.object("SettingsButton")) - centre(*at);
        pad(g, std::abs(d.x) > std::abs(d.y)
                   ? (d.x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT)
                   : (d.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP));
        // Fails as soon as a press moves nothing, which would otherwise repeat the same press for
        // ever.
        ASSERT_NE(focus(g).focused(), at);
    }
    pad(g, SDL_CONTROLLER_BUTTON_A);
    g.seconds(0.5f);
    ASSERT_TRUE(g.object("SettingsPanel").activeInHierarchy());
    pad(g, SDL_CONTROLLER_BUTTON_B);
    g.seconds(0.5f);
    EXPECT_FALSE(g.object("SettingsPanel").activeInHierarchy()) << "B goes back as Escape does";
    // The settings are closed by now, so this second B finds no panel to close.
    pad(g, SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(g.object("QuitPanel").activeInHierarchy()) << "with nothing up, back asks before quitting";
}

TEST_P(MenusByKeys, TheShouldersAndPageKeysTurnTheLevelSelectionsPages) {
    MenuRig g(5, true); // opens on the first page
    g.selection();
    g.seconds(1);
    auto& slider = *g.engine().findObjectOfType<UISlider>();
    ASSERT_EQ(slider.page(), 0);
    pad(g, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    g.seconds(1);
    EXPECT_EQ(slider.page(), 1);
    key(g, SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN);
    g.seconds(1);
    EXPECT_EQ(slider.page(), 2);
    key(g, SDLK_PAGEUP, SDL_SCANCODE_PAGEUP);
    g.seconds(1);
    EXPECT_EQ(slider.page(), 1);
    // Two presses from page 1: the first reaches page 0 and the second has no page left to turn
    // to.
    pad(g, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    pad(g, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    g.seconds(1);
    EXPECT_EQ(slider.page(), 0) << "held at the first page";
    EXPECT_FALSE(focus(g).visible()) << "turning pages shows no ring";
    key(g, SDLK_DOWN);
    ASSERT_TRUE(focus(g).visible());
    // The other pages keep their buttons beyond the screen's edges, so a centre outside 0 to 1280
    // would mean the focus was left on a page that has been turned away.
    const float x = centre(*focus(g).focused()).x;
    EXPECT_TRUE(x > 0 && x < 1280) << "the focus is on the page shown";
}

// The ring is for keys: the pointer hides it, and the next key shows it again where it was.
TEST_P(MenusByKeys, ThePointerHidesTheRing) {
    MenuRig g(-1, true);
    g.seconds(1);
    key(g, SDLK_DOWN);
    // The first Down only shows the ring and the second moves it, so the control remembered below
    // need not be the one the ring starts on.
    key(g, SDLK_DOWN);
    ASSERT_TRUE(focus(g).visible());
    const SceneObject* at = focus(g).focused();
    EXPECT_EQ(g.engine().report()["ui"]["focus"], at->name());
    SDL_Event moved{};
    moved.type = SDL_MOUSEMOTION;
    moved.motion.x = 100;
    moved.motion.y = 100;
    // Pointer motion goes in as a window event on both paths; only keys and pad buttons are
    // scripted.
    send(g, moved);
    EXPECT_FALSE(focus(g).visible());
    EXPECT_TRUE(g.engine().report()["ui"]["focus"].is_null());
    key(g, SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_TRUE(focus(g).visible());
    EXPECT_EQ(focus(g).focused(), at) << "the first key shows the ring and presses nothing";
}

// In play the arrows and A aim the ball: the heads-up display's controls stay the pointer's.
TEST_P(MenusByKeys, InPlayTheKeysTakeNoControl) {
    MenuRig g(-1, true);
    g.level();
    g.seconds(0.5f);
    // On a menu these two presses would show the ring and then press the control under it; here
    // neither may happen.
    key(g, SDLK_DOWN);
    key(g, SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_FALSE(focus(g).visible());
    EXPECT_FALSE(g.object("PausePanel").activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(WindowAndScript, MenusByKeys, ::testing::Values(Path::Window, Path::Script),
                         [](const ::testing::TestParamInfo<Path>& p) {
                             // The name becomes part of the test's name, where gtest takes only
                             // letters, digits and underscores, and the two must differ.
                             return p.param == Path::Window ? "WindowEvents" : "InputScript";
                         });

} // namespace bq
