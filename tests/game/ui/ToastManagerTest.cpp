/*
 * Loads a small authored scene through the engine and steps it frame by frame to check when a
 * toast's text and panel change. A call to Show writes nothing at once: the text and the panel
 * follow half a second later, and from then on the panel's AutoHide takes it away. The tests
 * therefore read the state shortly before and after such a moment. Two of them stop the game
 * clock, which is global, and set it running again at the end.
 */
#include <gtest/gtest.h>

#include "game/ui/ToastManager.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/AutoHide.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiTestSupport.hpp"

namespace bq {

namespace {
// A toast manager with its panel (hidden) and text, loaded from a scene file as the game authors it.
struct ToastScene {
    // Declared first, so it outlives the raw pointers below, which point into its scene.
    test::TestEngine t{{"UiSystem"}};
    SceneObject* panel = nullptr;
    Text* text = nullptr;
    ToastManager* toast = nullptr;

    // managerFields is pasted as it stands into the manager's JSON; the refs are object ids, 2 for
    // the panel and 3 for the text. Leaving one out gives a manager without that field.
    explicit ToastScene(const std::string& managerFields = R"("text": {"ref": 3}, "panel": {"ref": 2})",
                        float hideAfter = 3) {
        const auto file = test::writeFile(t.dataDir(), "toast.json",
                                          R"({"name": "toast", "objects": [
          {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"id": 2, "name": "ToastPanel", "active": false, "components": [
              {"type": "RectTransform"}, {"type": "Image"}, {"type": "CanvasGroup"},
              {"type": "AutoHide", "seconds": )" +
                                              std::to_string(hideAfter) + R"(, "fadeSeconds": 0.5}],
             "children": [{"id": 3, "name": "ToastText", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]},
          {"id": 4, "name": "Toasts", "components": [{"type": "ToastManager", )" +
                                              managerFields + R"(}]}]})");
        // The lookups below need the loaded scene and go by child index, so they depend on the
        // order of the children in the JSON.
        t.engine().loadSceneNow(file);
        SceneObject* canvas = t.engine().find("Canvas");
        panel = canvas->child(0);
        text = panel->child(0)->getComponent<Text>();
        toast = &ToastManager::Instance();
    }
    [[nodiscard]] bool shown() const { return panel->activeSelf(); }
};
} // namespace

// Callers show toasts while the game is paused: the half-second wait runs on real time.
TEST(ToastManager, ShowsHalfASecondLaterEvenWhilePaused) {
    ToastScene s;
    Time::setTimeScale(0);
    s.toast->Show("You received +1 more heart");
    // 0.45 s and then 0.55 s in all: one reading on each side of the half second.
    s.t.seconds(0.45f);
    EXPECT_FALSE(s.shown());
    s.t.seconds(0.1f);
    EXPECT_TRUE(s.shown());
    EXPECT_EQ(s.text->text, "You received +1 more heart");
    // The time scale is static and would stay at 0 after this test.
    Time::setTimeScale(1);
}

TEST(ToastManager, TwoCallsInARowShowTheSecondMessage) {
    ToastScene s;
    s.toast->Show("Reward activated: You gained 3 more lives!");
    s.t.seconds(0.2f);
    s.toast->Show("Easy mode activated for this level");
    // The calls at 0 s and 0.2 s take effect at 0.5 s and 0.7 s; the readings at 0.55 s and 0.75 s
    // fall after one each.
    s.t.seconds(0.35f);
    EXPECT_TRUE(s.shown());
    EXPECT_EQ(s.text->text, "Reward activated: You gained 3 more lives!") << "the first sequence ran";
    s.t.seconds(0.2f);
    EXPECT_EQ(s.text->text, "Easy mode activated for this level") << "the later step overwrites the text";
}

TEST(ToastManager, ACallWhileShownReplacesTheTextAndThePanelStays) {
    ToastScene s;
    s.toast->Show("first");
    s.t.seconds(0.6f);
    s.toast->Show("second");
    s.t.seconds(0.3f);
    EXPECT_EQ(s.text->text, "first");
    s.t.seconds(0.3f);
    EXPECT_TRUE(s.shown());
    EXPECT_EQ(s.text->text, "second");

    // The new message gets the panel's whole time: the first one's would be fading by now.
    s.t.seconds(2.0f);
    EXPECT_TRUE(s.shown());
    EXPECT_FLOAT_EQ(s.panel->getComponent<CanvasGroup>()->groupAlpha, 1.0f);
}

TEST(ToastManager, AManagerDeactivatedBeforeHalfASecondShowsNothing) {
    ToastScene s;
    s.toast->Show("lost");
    s.t.seconds(0.2f);
    // The wait ends with its object, so neither the panel nor the text is touched.
    s.toast->gameObject().setActive(false);
    s.t.seconds(1);
    EXPECT_FALSE(s.shown());
    EXPECT_NE(s.text->text, "lost");
}

// The panel goes away by itself, also while paused.
TEST(ToastManager, ThePanelHidesItselfAfterAFewSeconds) {
    ToastScene s("\"text\": {\"ref\": 3}, \"panel\": {\"ref\": 2}", 2);
    Time::setTimeScale(0);
    s.toast->Show("You received +1 more heart");
    s.t.seconds(0.6f);
    EXPECT_TRUE(s.shown());
    // Shown at 0.5 s with 2 s to live, the panel fades from 2.0 s to 2.5 s; this reading is at 2.3
    // s.
    s.t.seconds(1.7f);
    EXPECT_TRUE(s.shown());
    EXPECT_LT(s.panel->getComponent<CanvasGroup>()->groupAlpha, 1.0f) << "fading out";
    s.t.seconds(0.2f);
    EXPECT_FALSE(s.shown());
    Time::setTimeScale(1);
}

// A manager made on demand has no panel and no text: the sequence logs which field is missing and
// stops; the caller carries on.
TEST(ToastManager, MissingPanelOrTextLogsAndShowsNothing) {
    const struct {
        const char* fields;
        const char* message;
    } cases[] = {
        {R"("text": {"ref": 3})", "ToastManager on \"Toasts\": panel is missing"},
        {R"("panel": {"ref": 2})", "ToastManager on \"Toasts\": text is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // The fixture finds the panel through the canvas, not through the manager, so shown()
        // works even where the manager has no panel.
        ToastScene s(c.fields);
        test::LogCapture log;
        s.toast->Show("nothing to show");
        s.t.seconds(0.6f);
        EXPECT_FALSE(s.shown());
        EXPECT_TRUE(log.contains(c.message));
    }
}

} // namespace bq
