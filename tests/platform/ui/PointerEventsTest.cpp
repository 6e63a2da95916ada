/*
 * Runs simulated pointer input through the UI system and checks which object reacts, then checks
 * click bindings read from scene files. The tests build elements on a 1280x720 canvas, feed a
 * press, move or release through the shared Input state, and advance one frame for the UI to
 * handle it. Positions are written in canvas units with y up, and screenAt flips them to screen
 * pixels. Outcomes are read from listener counters, button state, tints, captured log lines and a
 * probe component that records its calls. Input and the pixel density outlive a single test, so
 * the fixture resets them.
 */
#include <gtest/gtest.h>

#include "platform/core/Registry.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerEventData.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiTestSupport.hpp"

namespace bq {

namespace {
/// Records what reaches it: methods called by name from bindings, and the raw pointer hooks.
class ClickProbe : public Component {
public:
    // Counts Hit and HitWith together; Named and Pressed leave it alone, so a test that fires
    // several bindings can still expect 1.
    int hits = 0;
    int lastArg = 0;
    std::string lastName;
    Handle<SceneObject> lastObject;
    // Hook names in arrival order, so a test can compare the whole sequence and catch a missing,
    // repeated or misplaced event.
    std::vector<std::string> events;
    // The four bindable methods cover the argument kinds the tests use: none, a whole number, a
    // string and an object handle.
    void Hit() { ++hits; }
    void HitWith(int n) {
        ++hits;
        lastArg = n;
    }
    void Named(std::string s) { lastName = std::move(s); }
    void Pressed(Handle<SceneObject> o) { lastObject = o; }
    void onPointerDown(const PointerEventData&) override { events.push_back("down"); }
    void onPointerUp(const PointerEventData&) override { events.push_back("up"); }
    void onPointerClick(const PointerEventData&) override { events.push_back("click"); }
    void onPointerEnter(const PointerEventData&) override { events.push_back("enter"); }
    void onPointerExit(const PointerEventData&) override { events.push_back("exit"); }
};
} // namespace

// Registers the probe and its methods under the strings that bindings use. The Button tests look
// them up by these names, so a renamed method needs its string changed here and in the bindings,
// including those inside the JSON text.
BQ_COMPONENT(ClickProbe) {
    type.method("Hit", &ClickProbe::Hit)
        .method("HitWith", &ClickProbe::HitWith)
        .method("Named", &ClickProbe::Named)
        .method("Pressed", &ClickProbe::Pressed);
}

namespace {
// An engine running UiSystem with one canvas to put elements on. Members initialize in declaration
// order, and the canvas is built from the engine and the root from the canvas, so the order of the
// three must stay.
struct UiFixture {
    test::TestEngine t{{"UiSystem"}};
    Canvas& canvas = test::makeCanvas(t);
    SceneObject& root = canvas.gameObject();

    // Makes an Image and a Button on one object, placed by its bottom-left corner relative to the
    // parent. Without a parent it goes directly on the fixture's canvas.
    Button& button(const std::string& name, float x, float y, float w, float h, SceneObject* parent = nullptr) {
        SceneObject& o = test::makeElement(t, parent ? *parent : root, name, x, y, w, h);
        o.addComponent<Image>();
        return o.addComponent<Button>();
    }
    UiFixture() {
        // Input is static, so a press left over from an earlier test would otherwise leak into
        // this one.
        Input::reset();
        // With 1 pixel per dp, touch sizes in dp equal canvas units. The density is static too,
        // and one test below raises it to 2.
        UiSystem::setPixelsPerDp(1);
    }
    ~UiFixture() { Input::reset(); }
};
} // namespace

TEST(PointerEvents, AClickRunsBindingsThenListenersAndThePressStaysGlobal) {
    UiFixture f;
    Button& b = f.button("Play", 100, 100, 200, 80);
    auto& probe = f.t.make("Target").addComponent<ClickProbe>();
    // The binding names its target, component type, method and argument; the 7 must arrive in
    // lastArg.
    b.onClick.push_back({Handle<SceneObject>(probe.gameObject()), "ClickProbe", "HitWith", 7});
    std::vector<std::string> order;
    // Looks at the probe while the click is being delivered: hits is already 1 if the binding ran
    // first, and still 0 if the listener did.
    b.addListener([&] { order.push_back(probe.hits == 1 ? "listener after binding" : "listener first"); });

    test::press(f.t, test::screenAt(150, 140));
    EXPECT_TRUE(UiSystem::isPointerOverUi());
    EXPECT_TRUE(Input::getMouseButtonDown()) << "the raw pointer still sees the press";
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(probe.hits, 0) << "a click needs the release";
    test::release(f.t, test::screenAt(150, 140));
    EXPECT_EQ(probe.hits, 1);
    EXPECT_EQ(probe.lastArg, 7);
    // A single entry also shows that the listener ran once, not once for the press and again for
    // the release.
    EXPECT_EQ(order, std::vector<std::string>{"listener after binding"});

    test::moveTo(f.t, test::screenAt(900, 600));
    EXPECT_FALSE(UiSystem::isPointerOverUi());
}

TEST(PointerEvents, ReleasingElsewhereIsNoClick) {
    UiFixture f;
    Button& b = f.button("Play", 100, 100, 200, 80);
    int clicks = 0;
    b.addListener([&] { ++clicks; });
    test::press(f.t, test::screenAt(150, 140));
    // The release point lies outside the button, which spans 100..300 by 100..180. The press must
    // end without a click and without leaving the button stuck as pressed.
    test::release(f.t, test::screenAt(700, 500));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b.isPressed());
}

// The panel on top blocks the button below while its group blocks raycasts; with blocking off the
// click passes through; a group that is not interactable disables the buttons below it.
TEST(PointerEvents, CanvasGroupsBlockPassOrDisableClicks) {
    UiFixture f;
    Button& below = f.button("Below", 100, 100, 200, 80);
    int clicks = 0;
    below.addListener([&] { ++clicks; });
    // Created after the button under the same parent, so it lies on top, and it spans the whole
    // canvas.
    SceneObject& cover = test::makeElement(f.t, f.root, "Cover", 0, 0, 1280, 720);
    cover.addComponent<Image>().color = {0, 0, 0, 128};
    auto& group = cover.addComponent<CanvasGroup>();

    test::click(f.t, test::screenAt(150, 140));
    EXPECT_EQ(clicks, 0) << "the cover takes the click";

    group.blocksRaycasts = false;
    test::click(f.t, test::screenAt(150, 140));
    EXPECT_EQ(clicks, 1) << "a group that does not block lets the pointer through";

    // This group sits on the button's own object. The cover still lets the pointer through, so the
    // missing click comes from interactable alone.
    auto& outer = below.gameObject().addComponent<CanvasGroup>();
    outer.interactable = false;
    test::click(f.t, test::screenAt(150, 140));
    EXPECT_EQ(clicks, 1) << "a group that is not interactable disables its buttons";
    EXPECT_FALSE(below.isInteractable());
}

TEST(PointerEvents, ANonInteractableButtonIgnoresClicksAndTakesTheDisabledTint) {
    UiFixture f;
    Button& b = f.button("Next", 100, 100, 200, 80);
    int clicks = 0;
    b.addListener([&] { ++clicks; });
    b.setInteractable(false);
    test::click(f.t, test::screenAt(150, 140));
    EXPECT_EQ(clicks, 0);
    // The tint is read from the Image on the button's object, which is where the button's state
    // colours show up.
    EXPECT_EQ(b.gameObject().getComponent<Image>()->tint(), b.disabledColor);
    EXPECT_TRUE(UiSystem::isPointerOverUi()) << "a disabled button still blocks the pointer";
    b.setInteractable(true);
    test::click(f.t, test::screenAt(150, 140));
    EXPECT_EQ(clicks, 1);
}

TEST(PointerEvents, PressedButtonsTakeThePressedTint) {
    UiFixture f;
    Button& b = f.button("Retry", 100, 100, 200, 80);
    test::press(f.t, test::screenAt(150, 140));
    EXPECT_EQ(b.gameObject().getComponent<Image>()->tint(), b.pressedColor);
    test::release(f.t, test::screenAt(150, 140));
    EXPECT_EQ(b.gameObject().getComponent<Image>()->tint(), b.normalColor);
}

// A small icon button still takes presses within 48 device-independent pixels, at any density.
TEST(PointerEvents, SmallButtonsHaveATouchTargetOfAtLeast48Dp) {
    UiFixture f;
    // The rect reaches just 10 px from the centre, while a 48 px target reaches 24. A click 22 px
    // away therefore hits through the enlarged area, and one 30 px away misses.
    Button& b = f.button("Close", 500, 500, 20, 20); // centre (510, 510)
    int clicks = 0;
    b.addListener([&] { ++clicks; });
    test::click(f.t, test::screenAt(510 + 22, 510));
    EXPECT_EQ(clicks, 1) << "22 px from the centre is inside 48 dp";
    test::click(f.t, test::screenAt(510 + 30, 510));
    EXPECT_EQ(clicks, 1) << "30 px is outside";
    UiSystem::setPixelsPerDp(2); // a denser screen: 48 dp are 96 px
    // At 2 pixels per dp the target reaches 48 px from the centre, so an offset of 40 hits, though
    // 30 missed at the lower density.
    test::click(f.t, test::screenAt(510 + 40, 510));
    EXPECT_EQ(clicks, 2);
}

TEST(PointerEvents, TheTopmostTargetGetsEventsAndLabelsLeaveThemToTheirButton) {
    UiFixture f;
    Button& b = f.button("Play", 100, 100, 200, 80);
    // Shares the button's object, so both components receive the same pointer events.
    auto& probe = b.gameObject().addComponent<ClickProbe>();
    // The label covers the button completely and is its child, so it would be the topmost hit if
    // text took the pointer for itself.
    SceneObject& label = test::makeElement(f.t, b.gameObject(), "Label", 0, 0, 200, 80);
    label.addComponent<Text>().text = "Play";
    int clicks = 0;
    b.addListener([&] { ++clicks; });

    test::moveTo(f.t, test::screenAt(150, 140));
    test::click(f.t, test::screenAt(150, 140));
    test::moveTo(f.t, test::screenAt(900, 600));
    EXPECT_EQ(clicks, 1);
    // The release reports up before click, and moving off the button afterwards gives the exit.
    EXPECT_EQ(probe.events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));

    // A later sibling drawn on top takes the pointer.
    SceneObject& over = test::makeElement(f.t, f.root, "Over", 0, 0, 1280, 720);
    over.addComponent<Image>();
    test::click(f.t, test::screenAt(150, 140));
    EXPECT_EQ(clicks, 1);
    // Needed for the last click below: once the second canvas drops beneath this one, Over would
    // cover Play and take that click.
    over.setActive(false);

    // Across canvases: a higher sort order is on top, and of two with one order the later one,
    // as they are drawn.
    Canvas& same = test::makeCanvas(f.t, "Later, same order");
    Button& top = f.button("Top", 100, 100, 200, 80, &same.gameObject());
    int topClicks = 0;
    top.addListener([&] { ++topClicks; });
    test::click(f.t, test::screenAt(150, 140));
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 1);
    // Now below the first canvas's order, so the same point reaches Play again although Top still
    // covers it on its own canvas.
    same.sortOrder = -1;
    test::click(f.t, test::screenAt(150, 140));
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 2);
}

TEST(PointerEvents, DraggingAButtonInsideAScrollViewScrollsInsteadOfClicking) {
    UiFixture f;
    SceneObject& view = test::makeElement(f.t, f.root, "View", 100, 100, 300, 200);
    view.addComponent<Image>();
    auto& scroll = view.addComponent<ScrollRect>();
    SceneObject& contentObj = f.t.make("Content", &view);
    auto& content = contentObj.addComponent<RectTransform>();
    // Both anchors lie on the view's top edge and span its width. With the pivot at the content's
    // top, anchoredPosition.y is how far the content has moved up: 0 at the top and 600 - 200 =
    // 400 at the bottom.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 600}; // three viewports tall, top-aligned
    scroll.content = Handle<RectTransform>(content);
    // Occupies the content's top 100 units, so it starts at canvas y 200..300, inside the view's
    // 100..300. The first drag therefore begins on the button.
    Button& item = f.button("Item", 0, 500, 300, 100, &contentObj);
    int clicks = 0;
    item.addListener([&] { ++clicks; });
    f.t.frames(1);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4) << "starts at the top";

    // Drag up by 150 px: the content follows.
    test::press(f.t, test::screenAt(200, 250));
    // Five moves of 30 end at 400. The release repeats that last point and adds no distance, so
    // the total stays 150.
    for (int i = 1; i <= 5; ++i)
        test::moveTo(f.t, test::screenAt(200, 250 + 30.0f * i));
    test::release(f.t, test::screenAt(200, 400));
    EXPECT_EQ(clicks, 0) << "a drag is not a click";
    EXPECT_NEAR(content.anchoredPosition.y, 150, 1e-3);
    // 150 of the 400 units are scrolled, and the position counts down from 1 at the top: 1 - 150 /
    // 400 = 0.625.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.625f, 1e-3);

    // Dragging far past the end stops at the bottom of the content.
    test::press(f.t, test::screenAt(200, 150));
    // Asks for 1000 more units on top of 150, far beyond the limit of 400.
    for (int i = 1; i <= 10; ++i)
        test::moveTo(f.t, test::screenAt(200, 150 + 100.0f * i));
    test::release(f.t, test::screenAt(200, 1150));
    EXPECT_NEAR(content.anchoredPosition.y, 400, 1e-3);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4);

    // Items scrolled out of the viewport take no presses.
    test::click(f.t, test::screenAt(200, 650)); // inside the item's rect, outside the viewport
    EXPECT_EQ(clicks, 0);
}

// Bindings come from scene files by name; a wrong one is refused with the file and the place, and
// a target gone at run time is logged, never a crash.
TEST(ButtonBinding, SceneFileBindingsCallMethodsByName) {
    UiFixture f;
    const auto file = test::writeFile(f.t.dataDir(), "panel.json", R"({
      "name": "panel",
      "objects": [
        {"id": 1, "name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
         "children": [
           {"id": 2, "name": "Next", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "sizeDelta": [200, 80], "anchoredPosition": [100, 100]},
             {"type": "Image"},
             {"type": "Button", "onClick": [
               {"target": {"ref": 3}, "component": "ClickProbe", "method": "Named", "arg": "level 2"},
               {"target": {"ref": 3}, "component": "ClickProbe", "method": "Pressed", "arg": {"ref": 2}},
               {"target": {"ref": 3}, "component": "ClickProbe", "method": "Hit"}]}]}]},
        {"id": 3, "name": "Menu", "components": [{"type": "ClickProbe"}]}
      ]})");
    f.t.engine().loadSceneNow(file);
    test::click(f.t, test::screenAt(150, 140));
    SceneObject* menu = f.t.engine().find("Menu");
    ASSERT_NE(menu, nullptr);
    auto* probe = menu->getComponent<ClickProbe>();
    EXPECT_EQ(probe->hits, 1);
    EXPECT_EQ(probe->lastName, "level 2");
    ASSERT_TRUE(probe->lastObject);
    EXPECT_EQ(probe->lastObject->name(), "Next");

    test::LogCapture log;
    // The frame after destroy lets the removal take effect before the click, so the binding meets
    // a target that is gone.
    menu->destroy();
    f.t.frames(1);
    test::click(f.t, test::screenAt(150, 140));
    EXPECT_TRUE(log.contains("Button on \"Next\": onClick[0] target is missing"));

    const auto bad = test::writeFile(f.t.dataDir(), "bad.json", R"({"name": "bad", "objects": [
        {"id": 1, "name": "B", "components": [{"type": "Button", "onClick": [
          {"target": {"ref": 1}, "component": "ClickProbe", "method": "NoSuchMethod"}]}]}]})");
    f.t.engine().loadSceneNow(bad);
    EXPECT_TRUE(log.contains("bad.json")) << "the error names the file";
    EXPECT_TRUE(log.contains("NoSuchMethod"));

    // An argument the method cannot take is refused where it is authored, not passed as 0 or "".
    const struct {
        // The tail of a binding object in JSON, and the text its refusal must contain.
        const char* binding;
        const char* error;
    } wrongArguments[] = {
        {R"("method": "HitWith", "arg": "2")", "\"HitWith\" takes a whole number, got \"2\""},
        {R"("method": "HitWith")", "\"HitWith\" takes a whole number, got no \"arg\""},
        {R"("method": "Hit", "arg": 3)", "\"Hit\" takes no argument"},
    };
    for (const auto& c : wrongArguments) {
        SCOPED_TRACE(c.binding);
        test::LogCapture wrong;
        // The case's text is spliced in after the component name, and the closing brackets follow
        // it. The same file name is rewritten for each case.
        const auto file = test::writeFile(f.t.dataDir(), "arg.json",
                                          std::string(R"({"name": "arg", "objects": [
          {"id": 1, "name": "B", "components": [{"type": "ClickProbe"}, {"type": "Button", "onClick": [
            {"target": {"ref": 1}, "component": "ClickProbe", )") +
                                              c.binding + "}]}]}]}");
        f.t.engine().loadSceneNow(file);
        EXPECT_TRUE(wrong.contains(c.error)) << (wrong.lines().empty() ? "" : wrong.lines().back().second);
    }
    // Written as 2.0 in the file, the value is still whole, so it passes the check that refused
    // the string "2".
    const auto fine = test::writeFile(f.t.dataDir(), "fine.json", R"({"name": "fine", "objects": [
      {"id": 1, "name": "B", "components": [{"type": "ClickProbe"}, {"type": "Button", "onClick": [
        {"target": {"ref": 1}, "component": "ClickProbe", "method": "HitWith", "arg": 2.0}]}]}]})");
    test::LogCapture none;
    f.t.engine().loadSceneNow(fine);
    EXPECT_EQ(none.count(LogLevel::Error), 0) << "a number converts";
}

} // namespace bq
