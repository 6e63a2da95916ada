#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/SceneFile.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/ui/OffscreenTarget.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiTestSupport.hpp"

namespace bq {

// The sample panel, as a player would use it on a 1280x720 screen: the toast button shows a toast
// in the selected language, the language button moves through every locale, and every locale draws.
TEST(UiSampleScene, ShowsTextButtonsAScrollViewAndAToastInEveryLocale) {
    test::TestEngine t({"UiSystem", "LocaleSystem"});
    Input::reset();
    UiSystem::setPixelsPerDp(1);
    test::LogCapture log;
    t.engine().loadSceneNow(t.engine().asset("scenes/ui_sample.json"));
    ASSERT_EQ(log.count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().second);
    t.frames(2);

    SceneObject* toastPanel = nullptr;
    for (const auto& o : t.scene().objects())
        if (o->name() == "ToastPanel") toastPanel = o.get();
    ASSERT_NE(toastPanel, nullptr);
    Text* toastText = toastPanel->child(0)->getComponent<Text>();

    OffscreenTarget target(1280, 720);
    const Color background{0, 0, 0, 255};
    const int locales = static_cast<int>(LocalizationSettings::availableLocales().size());
    for (int i = 0; i < locales; ++i) {
        const std::string code = LocalizationSettings::selectedLocale().code;
        SCOPED_TRACE(code);
        test::click(t, {260, 186}); // "Show a toast"
        t.seconds(0.6f);
        EXPECT_TRUE(toastPanel->activeSelf());
        EXPECT_EQ(toastText->text, LocalizationSettings::getString("Sample", "toastText"));
        target.clear(background);
        target.drawOverlays();
        if (const char* dir = std::getenv("BONQUIL_UI_SHOTS"))
            target.savePng(std::filesystem::path(dir) / ("sample_" + code + ".png"));
        // The toast's line is drawn on its panel, in the bottom band: glyph pixels differ from the
        // panel's own colour, read at its left margin.
        const Color panel = target.pixel(250, 640);
        EXPECT_NE(panel, target.pixel(250, 560)) << "the panel is up";
        EXPECT_GT(target.countDifferent(280, 615, 720, 50, panel), 1000);
        test::click(t, {260, 293}); // "Next language"
        EXPECT_EQ(LocalizationSettings::selectedIndex(), (i + 1) % locales);
        t.seconds(3.5f);
        EXPECT_FALSE(toastPanel->activeSelf()) << "the toast hides itself";
    }

    // Drag the list up: the scroll view moves off the top.
    auto* scroll = t.engine().findObjectOfType<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);
    test::press(t, {900, 500});
    for (int i = 1; i <= 6; ++i)
        test::moveTo(t, {900, 500.0f - 40 * i});
    test::release(t, {900, 260});
    EXPECT_LT(scroll->verticalNormalizedPosition(), 0.9f);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

} // namespace bq
