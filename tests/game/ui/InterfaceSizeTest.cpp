/*
 * Runs the menus and level panels in a test engine at a chosen interface size and checks that
 * controls stay in view and labels stay readable. DrawnMenus owns the engine and stores the size
 * before the first scene loads. For each locale and view, expectFits() resizes, runs frames and
 * draws, then has collect() gather the active controls and labels and parked() drop those off
 * screen. The selected locale is static state, so it outlives a rig unless put back. The last two
 * tests measure the enlargement itself and step the setting through its button.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/ui/MenuRig.hpp"
#include "game/ui/SettingPanel.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"

namespace bq {
namespace {

// The game's menus with the drawing system too, so that labels take their fitted sizes.
class DrawnMenus {
public:
    explicit DrawnMenus(int interfaceSize)
        : t_({"InputSystem", "PhysicsSystem", "AnimSystem", "AudioSystem", "UiSystem", "LocaleSystem", "ServicesSystem",
              "RenderSystem"}) {
        test::freshMenuRun(t_);
        // Both preferences are written before the start scene loads, so its objects find them from
        // their first frame.
        engine().prefs().setInt(UiSystem::kInterfaceSizeKey, interfaceSize);
        engine().prefs().setInt("levelReached", 5);
        engine().loadSceneNow(SceneManager::kStartScene);
        t_.seconds(1);
    }
    // expectFits() ends on Russian, and the selected locale would otherwise carry over into the
    // next rig.
    ~DrawnMenus() { LocalizationSettings::setSelectedLocale("en"); }
    Engine& engine() { return t_.engine(); }
    void frames(int n) { t_.frames(n); }
    // Active state is not tested, so closed panels are found too. A missing name throws, which
    // lets callers use the reference unchecked.
    SceneObject& object(const std::string& name) {
        for (const auto& o : t_.scene().objects())
            if (o->name() == name) return *o;
        throw std::runtime_error("no object \"" + name + "\"");
    }
    void draw() { engine().system<RenderSystem>()->drawNow(); }

private:
    test::TestEngine t_;
};

struct View {
    int width, height;
};
const View kViews[] = {{1280, 720}, {1024, 768}}; // 16:9 and 4:3

// The shown controls and labels under `root`; a page parked beside the screen is not shown.
void collect(SceneObject& root, std::vector<SceneObject*>& controls, std::vector<Text*>& labels) {
    // An inactive object ends its branch, so nothing inside a closed panel is collected. If `root`
    // itself is inactive, both lists stay empty.
    std::vector<SceneObject*> todo{&root};
    while (!todo.empty()) {
        SceneObject* o = todo.back();
        todo.pop_back();
        if (!o->activeInHierarchy()) continue;
        if (auto* b = o->getComponent<Button>(); b && b->focusable) controls.push_back(o);
        if (auto* t = o->getComponent<Text>(); t && t->isActiveAndEnabled() && !t->text.empty()) labels.push_back(t);
        for (SceneObject* c : o->children())
            todo.push_back(c);
    }
}

// Beside the screen, or outside its scroll view's viewport (a neighbour page): not shown.
bool parked(SceneObject& o, const View& v) {
    const RectTransform& rt = *o.getComponent<RectTransform>();
    const Vec2 c = rt.screenRect().center();
    // The centre decides, so a control that merely crosses the edge is still checked. At 1280
    // wide, a 200-wide control centred at 1250 reaches 1350 and fails the fit, while one centred
    // at 1290 is skipped.
    if (c.x < 0 || c.x > static_cast<float>(v.width) || c.y < 0 || c.y > static_cast<float>(v.height)) return true;
    for (const UiElement& e : rt.canvas()->elements(v.width, v.height))
        if (e.object == &o && e.clipped) {
            // An element that is partly clipped still counts as shown; it is parked when no area
            // is left inside the clip.
            const UiRect shown = e.clip.intersect(e.screen);
            return shown.w <= 0 || shown.h <= 0;
        }
    return false;
}

// Every control inside the view, and every label at least at the readable size (or its authored
// size, when that is smaller), in each locale and view.
void expectFits(DrawnMenus& g, SceneObject& root, const std::string& screen) {
    for (const char* locale : {"en", "de", "ru"}) {
        ASSERT_TRUE(LocalizationSettings::setSelectedLocale(locale));
        for (const View& v : kViews) {
            SCOPED_TRACE(screen + " " + locale + " " + std::to_string(v.width) + "x" + std::to_string(v.height));
            // The order matters: the frames lay the canvas out for the new size and locale, and
            // the draw then settles the pixel sizes that drawnPixels() reports below.
            g.engine().setScreenSize(v.width, v.height);
            g.frames(2);
            g.draw();
            std::vector<SceneObject*> controls;
            std::vector<Text*> labels;
            collect(root, controls, labels);
            // Without this, a root that is closed or wrongly chosen would pass with nothing
            // checked.
            EXPECT_FALSE(controls.empty());
            for (SceneObject* c : controls) {
                const UiRect r = c->getComponent<RectTransform>()->screenRect();
                if (parked(*c, v)) continue;
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= static_cast<float>(v.width) + 0.5f &&
                            r.y + r.h <= static_cast<float>(v.height) + 0.5f)
                    << c->name() << " leaves the view: " << r.x << "," << r.y << " " << r.w << "x" << r.h;
            }
            for (Text* label : labels) {
                const RectTransform& rt = *label->gameObject().getComponent<RectTransform>();
                if (parked(label->gameObject(), v)) continue;
                const Canvas& canvas = *rt.canvas();
                // Dividing by the fitted interface size takes the enlargement back out, so the
                // floor is that of the unenlarged canvas. With a scale of 0.9 and a fitted size of
                // 1.5 there are 0.6 pixels per unit; a label whose smaller size is 21 units then
                // gives 12.6, rounded down to 12 pixels.
                const float pixelsPerUnit = canvas.scaleFor(v.width, v.height) / canvas.fittedInterfaceSize();
                const float floor = std::min(label->fontSize, Text::kReadableSize) * pixelsPerUnit;
                EXPECT_GE(static_cast<float>(label->drawnPixels()), std::floor(floor))
                    << label->gameObject().name() << " \"" << label->text << "\"";
            }
        }
    }
}

TEST(InterfaceSize, EveryScreenAndPanelFitsAt150PercentInEnglishGermanAndRussian) {
    const char* startPanels[] = {"",          "SettingsPanel", "StatsPanel",   "AchievementsPanel",
                                 "QuitPanel", "CloudOffPanel", "CloudOnPanel", "LinkPopup"};
    for (const char* name : startPanels) {
        // A new rig for each panel keeps one opened earlier from staying up behind the next.
        DrawnMenus g(150);
        SceneObject* root = g.object("TapToPlay").parent();
        if (*name) {
            root = &g.object(name);
            // A panel nested in the settings is not active in the hierarchy until its parent is,
            // and collect() would find nothing in it.
            if (root->isChildOf(g.object("SettingsPanel"))) g.object("SettingsPanel").setActive(true);
            root->setActive(true);
        }
        expectFits(g, *root, *name ? name : "main menu");
    }
    {
        DrawnMenus g(150);
        g.engine().loadSceneNow(SceneManager::kLevelSelection);
        g.frames(30);
        expectFits(g, *g.object("Back").parent(), "level selection");
    }
    const char* levelPanels[] = {"PausePanel",    "RetryConfirm", "MenuConfirm",     "ContinuePanel", "LosePanel",
                                 "LevelWinPanel", "ConfirmHeart", "ConfirmEasyMode", "RateUI",        "AskEasyMode"};
    for (const char* name : levelPanels) {
        DrawnMenus g(150);
        g.engine().loadSceneNow(g.engine().asset("levels/level01.tmj"), SceneManager::kFirstLevel);
        g.frames(30);
        SceneObject& panel = g.object(name);
        panel.setActive(true);
        expectFits(g, panel, name);
    }
}

// The setting does enlarge: an edge-anchored control of the level grows by the size asked.
TEST(InterfaceSize, TheLevelsCornerControlsGrowByTheSizeAsked) {
    // There is room for three sizes, and the ratios below need kInterfaceSizes in the order 100,
    // 125, 150.
    float widths[3] = {};
    int i = 0;
    for (int size : UiSystem::kInterfaceSizes) {
        DrawnMenus g(size);
        g.engine().loadSceneNow(g.engine().asset("levels/level01.tmj"), SceneManager::kFirstLevel);
        g.frames(30);
        widths[i++] = g.object("PauseButton").getComponent<RectTransform>()->screenRect().w;
    }
    EXPECT_NEAR(widths[1] / widths[0], 1.25f, 0.01f);
    EXPECT_NEAR(widths[2] / widths[0], 1.5f, 0.01f);
}

// The settings' button steps through the sizes and keeps the choice; a size not offered reads as 100 %.
TEST(InterfaceSize, TheSettingsButtonStepsThroughTheSizesAndKeepsThem) {
    DrawnMenus g(100);
    g.object("SettingsPanel").setActive(true);
    g.frames(2);
    SceneObject& button = g.object("InterfaceSizeButton");
    const Text& value = *g.object("InterfaceSizeValue").getComponent<Text>();
    EXPECT_EQ(value.text, "100 %");
    // Starting from 100, three presses go up twice and then wrap around to 100.
    for (int expected : {125, 150, 100}) {
        button.getComponent<Button>()->press();
        g.frames(1);
        EXPECT_EQ(g.engine().prefs().getInt(UiSystem::kInterfaceSizeKey), expected);
        EXPECT_EQ(value.text, std::to_string(expected) + " %");
        EXPECT_FLOAT_EQ(Canvas::interfaceSize(), static_cast<float>(expected) / 100.0f);
    }
    test::LogCapture log;
    // Written straight to the preferences, past the button, to reach a value that stepping does
    // not produce.
    g.engine().prefs().setInt(UiSystem::kInterfaceSizeKey, 300);
    g.frames(1);
    EXPECT_FLOAT_EQ(Canvas::interfaceSize(), 1.0f);
    EXPECT_TRUE(log.contains("\"InterfaceSize\" 300 is not 100, 125 or 150"));
}

} // namespace
} // namespace bq
