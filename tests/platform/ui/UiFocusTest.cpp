/*
 * Sends menu commands through a running UiSystem and checks which button ends up with the focus
 * ring. A test builds a FocusFixture, whose buttons sit at fixed places, and calls ask once per
 * command; ask runs one engine frame, after which focused gives the holder's name. While no ring
 * shows, the first command only brings it up, so the tests spend one command on that before they
 * expect a move or a press. Input and MenuInput are shared static state, so the fixture resets
 * both at its start and end.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.hpp"
#include "platform/input/MenuInput.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiTestSupport.hpp"

namespace bq {
namespace {
using C = MenuInput::Command;

// Five buttons on the 1280x720 test screen (canvas units, y up):
//   A   B   C
//   D    E
struct FocusFixture {
    // Members are initialised in this order, and button() uses both t and root, so those two must
    // stay above the buttons.
    test::TestEngine t{{"UiSystem"}};
    Canvas& canvas = test::makeCanvas(t);
    SceneObject& root = canvas.gameObject();
    SceneObject &a = button("A", 100, 500), &b = button("B", 400, 500), &c = button("C", 700, 500);
    SceneObject &d = button("D", 100, 200), &e = button("E", 430, 230);

    FocusFixture() {
        Input::reset();
        MenuInput::reset();
        UiSystem::setPixelsPerDp(1);
        t.frames(1);
    }
    ~FocusFixture() {
        Input::reset();
        MenuInput::reset();
    }
    SceneObject& button(const std::string& name, float x, float y, SceneObject* parent = nullptr) {
        SceneObject& o = test::makeElement(t, parent ? *parent : root, name, x, y, 160, 80);
        o.addComponent<Image>();
        o.addComponent<Button>();
        return o;
    }
    UiFocus& focus() { return t.engine().system<UiSystem>()->focus(); }
    // One command is one engine frame: the press must come before frames(1) for that frame to act
    // on it.
    void ask(C command) {
        Input::beginFrame();
        MenuInput::press(command);
        t.frames(1);
        MenuInput::beginFrame();
    }
    // The "none" fallback lets a lost focus fail as a readable mismatch instead of dereferencing
    // null.
    std::string focused() { return focus().focused() ? focus().focused()->name() : "none"; }
};
} // namespace

TEST(UiFocus, ADirectionMovesToTheNearestButtonThatWay) {
    const struct {
        const char* from;
        C way;
        const char* to;
    } cases[] = {
        {"A", C::Right, "B"}, {"B", C::Down, "E"}, {"E", C::Left, "D"},
        {"D", C::Up, "A"},    {"C", C::Down, "E"}, {"E", C::Right, "C"}, // none straight that way: the nearest aslant
        {"A", C::Left, "A"},  {"D", C::Down, "D"},                       // nothing that way: it stays
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.from) + " to " + k.to);
        FocusFixture f;
        f.ask(C::Down); // the first key shows the ring on the first button
        ASSERT_EQ(f.focused(), "A");
        ASSERT_TRUE(f.focus().visible());
        const std::string from = k.from;
        // Walks from A to the start button: C takes Right, Right; D takes Down; E takes Right to
        // B, then Down.
        if (from == "B" || from == "C" || from == "E") f.ask(C::Right);
        if (from == "C") f.ask(C::Right);
        if (from == "D" || from == "E") f.ask(C::Down);
        ASSERT_EQ(f.focused(), k.from);
        f.ask(k.way);
        EXPECT_EQ(f.focused(), k.to);
    }
}

TEST(UiFocus, SubmitPressesTheFocusedButtonAndSkipsWhatCannotBePressed) {
    FocusFixture f;
    // B lies between A and C, so with B off a single Right from A must land on C.
    f.b.getComponent<Button>()->setInteractable(false);
    f.d.addComponent<CanvasGroup>().groupAlpha = 0; // faded out
    int pressed = 0;
    f.c.getComponent<Button>()->addListener([&] { ++pressed; });
    f.ask(C::Submit);
    EXPECT_EQ(pressed, 0) << "the first key only shows the ring";
    f.ask(C::Right);
    EXPECT_EQ(f.focused(), "C") << "past the button that is switched off";
    f.ask(C::Submit);
    EXPECT_EQ(pressed, 1);
    f.ask(C::Down);
    ASSERT_EQ(f.focused(), "E");
    // With D visible this move ends on D, as the direction table shows; faded, it leaves A as the
    // nearest to the left, aslant.
    f.ask(C::Left);
    EXPECT_EQ(f.focused(), "A") << "the faded button straight left takes no focus";
}

// A panel that comes up with a backdrop over the screen takes the focus and keeps it; when it goes,
// the focus is back where it was.
TEST(UiFocus, APanelThatIsUpKeepsTheFocus) {
    FocusFixture f;
    f.ask(C::Down);
    f.ask(C::Right);
    ASSERT_EQ(f.focused(), "B");
    SceneObject& panel = test::makeElement(f.t, f.root, "Panel", 0, 0, 1280, 720);
    panel.addComponent<Image>();
    f.button("Yes", 300, 300, &panel);
    f.button("No", 700, 300, &panel);
    // No command is given here, so the focus has to move because of the panel alone.
    f.t.frames(1);
    EXPECT_EQ(f.focused(), "Yes") << "the ring follows the panel";
    // Left from Yes would have A and D as candidates if the panel did not hold the focus. The last
    // Right starts on No and finds nothing further, so the ring stays there.
    for (C way : {C::Up, C::Left, C::Down, C::Right, C::Right}) {
        f.ask(way);
        EXPECT_TRUE(f.focus().focused()->isChildOf(panel)) << f.focused();
    }
    EXPECT_EQ(f.focused(), "No");
    EXPECT_EQ(f.focus().reachable(1280, 720).size(), 2u);
    panel.setActive(false);
    f.t.frames(1);
    EXPECT_EQ(f.focused(), "B");
}

TEST(UiFocus, ThePointerHidesTheRing) {
    FocusFixture f;
    f.ask(C::Down);
    ASSERT_TRUE(f.focus().visible());
    // Screen pixel (20, 20) is canvas height 700, above the top row that ends at 580, so no button
    // is under the pointer and the movement itself must hide the ring.
    test::moveTo(f.t, {20, 20});
    EXPECT_FALSE(f.focus().visible());
    f.ask(C::Right);
    EXPECT_TRUE(f.focus().visible());
    EXPECT_EQ(f.focused(), "A") << "the key that brings the ring back does not move it";
}

} // namespace bq
