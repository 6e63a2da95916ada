/*
 * Checks that translated labels keep at least nine tenths of their authored font size.
 * expectRoom() goes through the available locales, finds each label under the given panel with
 * below(), and compares its authored size with what fittedSize() measures in canvas units, without
 * drawing. The tests open the panel and run a frame before calling it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/ui/MenuRig.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextCache.hpp"

namespace bq {
namespace {
using test::MenuRig;

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins. `parent` itself is not compared.
SceneObject* below(SceneObject& parent, const std::string& name) {
    for (SceneObject* c : parent.children()) {
        if (c->name() == name) return c;
        if (SceneObject* found = below(*c, name)) return found;
    }
    return nullptr;
}

// The size, in canvas units, that best fit gives the label's text in its rect.
int fittedSize(const Text& label) {
    const UiRect r = label.gameObject().getComponent<RectTransform>()->canvasRect();
    int size = static_cast<int>(std::lround(label.fontSize));
    for (; size > 1; --size) {
        int w = 0, h = 0;
        // A failed measurement gives 0, which falls below the limit in expectRoom() and so fails
        // the label.
        if (!TextCache::instance().measure(label.text, size, w, h)) return 0;
        if (static_cast<float>(w) <= r.w && static_cast<float>(h) <= r.h) break;
    }
    return size;
}

// A label may shrink a little for a long translation, by a tenth of its authored size at most.
void expectRoom(MenuRig& g, SceneObject& root, const std::vector<const char*>& labels) {
    for (const Locale& locale : LocalizationSettings::availableLocales()) {
        LocalizationSettings::setSelectedLocale(locale.code);
        g.frames(1);
        for (const char* name : labels) {
            SceneObject* o = below(root, name);
            if (!o) {
                ADD_FAILURE() << "no label " << name;
                continue;
            }
            const Text& label = *o->getComponent<Text>();
            ASSERT_FALSE(label.text.empty()) << locale.code << " " << name;
            // A label authored at 40 units passes at 36 and fails at 35.
            EXPECT_GE(static_cast<float>(fittedSize(label)), 0.9f * label.fontSize)
                << locale.code << " " << name << " \"" << label.text << "\"";
        }
    }
    LocalizationSettings::setSelectedLocale("en");
}
} // namespace

TEST(LabelRoom, TheSettingsAndQuitLabelsHaveRoomInEveryLocale) {
    MenuRig g;
    // The start scene shows the settings panel for its first half second and then closes it, so
    // the test opens it after that.
    g.seconds(1);
    SceneObject& settings = g.object("SettingsPanel");
    settings.setActive(true);
    g.frames(1);
    expectRoom(g, settings,
               {"ApplyLabel", "SupportLabel", "TermsLabel", "PrivacyLabel", "WebsiteLabel", "SoundLabel", "MusicLabel",
                "MotionLabel", "LanguageLabel"});
    g.object("QuitPanel").setActive(true);
    g.frames(1);
    expectRoom(g, g.object("QuitPanel"), {"YesLabel", "NoLabel"});
}

TEST(LabelRoom, ThePausePanelsResumeLabelHasRoomInEveryLocale) {
    MenuRig g;
    g.level();
    SceneObject& pause = g.object("PausePanel");
    pause.setActive(true);
    g.frames(1);
    expectRoom(g, pause, {"ResumeLabel", "RetryLabel", "HomeLabel"});
}

} // namespace bq
