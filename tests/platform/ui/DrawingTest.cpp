#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/locale/LocalizationSettings.hpp"
#include "platform/locale/LocalizeStringEvent.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/OffscreenTarget.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextCache.hpp"
#include "platform/ui/UiTestSupport.hpp"

namespace bq {

namespace {
constexpr Color kBackground{20, 30, 40, 255};

// Set BONQUIL_UI_SHOTS to a folder to look at what the drawing tests drew.
void maybeSave(const OffscreenTarget& target, const std::string& name) {
    if (const char* dir = std::getenv("BONQUIL_UI_SHOTS")) target.savePng(std::filesystem::path(dir) / (name + ".png"));
}
} // namespace

TEST(UiDrawing, ShapesFillTheirRectsAndGroupsFadeThem) {
    test::TestEngine t;
    Canvas& canvas = test::makeCanvas(t);
    SceneObject& box = test::makeElement(t, canvas.gameObject(), "Box", 100, 100, 200, 100);
    box.addComponent<Image>().color = {255, 0, 0, 255};
    SceneObject& pill = test::makeElement(t, canvas.gameObject(), "Pill", 400, 100, 200, 100);
    Image& rounded = pill.addComponent<Image>();
    rounded.shape = ImageShape::Rounded;
    rounded.cornerRadius = 40;
    rounded.color = {0, 255, 0, 255};
    SceneObject& dot = test::makeElement(t, canvas.gameObject(), "Dot", 700, 100, 100, 100);
    Image& circle = dot.addComponent<Image>();
    circle.shape = ImageShape::Circle;
    circle.color = {0, 0, 255, 255};

    OffscreenTarget target(1280, 720);
    target.clear(kBackground);
    target.drawOverlays();
    maybeSave(target, "shapes");
    const auto at = [&](float x, float y) { return target.pixel(static_cast<int>(x), static_cast<int>(720 - y)); };
    EXPECT_EQ(at(200, 150), (Color{255, 0, 0, 255}));
    EXPECT_EQ(at(102, 102), (Color{255, 0, 0, 255})) << "a plain rect fills its corners";
    EXPECT_EQ(at(500, 150), (Color{0, 255, 0, 255}));
    EXPECT_EQ(at(402, 102), kBackground) << "a rounded rect leaves its corners";
    EXPECT_EQ(at(750, 150), (Color{0, 0, 255, 255}));
    EXPECT_EQ(at(703, 103), kBackground) << "a circle leaves its corners";
    EXPECT_EQ(at(350, 150), kBackground);

    // Half a group's alpha blends half-way; a disabled image and a group at 0 draw nothing.
    box.addComponent<CanvasGroup>().groupAlpha = 0.5f;
    pill.addComponent<CanvasGroup>().groupAlpha = 0;
    circle.setEnabled(false);
    target.clear(kBackground);
    target.drawOverlays();
    const Color half = at(200, 150);
    EXPECT_NEAR(half.r, (255 + 20) / 2, 2);
    EXPECT_NEAR(half.g, 30 / 2, 2);
    EXPECT_EQ(at(500, 150), kBackground);
    EXPECT_EQ(at(750, 150), kBackground);
}

// An image names a generated sprite and draws its texture in its rect; a name with no sprite is
// reported once, with the file, and the image falls back to its plain shape.
TEST(UiDrawing, ImagesDrawNamedSpritesAndFallBackToTheirShape) {
    test::TestEngine t;
    Canvas& canvas = test::makeCanvas(t);
    Image& tile = test::makeElement(t, canvas.gameObject(), "Tile", 100, 100, 256, 256).addComponent<Image>();
    tile.sprite = "sampleTile"; // a 4 x 4 checker of two golds
    Image& missing = test::makeElement(t, canvas.gameObject(), "Missing", 500, 100, 100, 100).addComponent<Image>();
    missing.sprite = "noSuchSprite";
    missing.color = {0, 200, 0, 255};

    test::LogCapture log;
    OffscreenTarget target(1280, 720);
    for (int i = 0; i < 2; ++i) {
        target.clear(kBackground);
        target.drawOverlays();
    }
    maybeSave(target, "sprites");
    const auto at = [&](float x, float y) { return target.pixel(static_cast<int>(x), static_cast<int>(720 - y)); };
    const Color gold{0xff, 0xd7, 0x5e, 255}, darker{0xe9, 0xa9, 0x3c, 255};
    // Rows run from the top, so the bottom-left cell is the fourth row's first: the second gold.
    EXPECT_EQ(at(132, 132), darker);
    EXPECT_EQ(at(196, 132), gold);
    EXPECT_EQ(at(196, 196), darker);
    EXPECT_EQ(at(550, 150), (Color{0, 200, 0, 255}));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("sprites/noSuchSprite.json"));
}

// Every locale's texts render with real glyphs (the font covers their scripts), and a frame that
// shows the same texts again makes no new text textures.
TEST(UiDrawing, TextInEveryLocaleRendersGlyphsFromTheCache) {
    test::TestEngine t({"LocaleSystem"});
    Canvas& canvas = test::makeCanvas(t);
    const char* keys[][2] = {{"Toasts", "easyModeOn"}, {"Menu", "privacy"}, {"Stages", "fullMoon"}};
    std::vector<Text*> texts;
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = test::makeElement(t, canvas.gameObject(), "Label", 40, 560 - 200.0f * i, 1200, 120);
        Text& text = o.addComponent<Text>();
        text.color = {255, 255, 255, 255};
        text.fontSize = 40;
        o.addComponent<LocalizeStringEvent>().setStringReference({keys[i][0], keys[i][1]});
        texts.push_back(&text);
    }
    OffscreenTarget target(1280, 720);
    for (const Locale& locale : LocalizationSettings::availableLocales()) {
        SCOPED_TRACE(locale.code);
        LocalizationSettings::setSelectedLocale(locale);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(texts[i]->text, LocalizationSettings::getString(keys[i][0], keys[i][1]));
        target.clear(kBackground);
        target.drawOverlays();
        maybeSave(target, "text_" + locale.code);
        for (int i = 0; i < 3; ++i) {
            const int lit = target.countDifferent(40, 40 + 200 * i, 1200, 120, kBackground);
            EXPECT_GT(lit, 400) << "line " << i << " shows glyph pixels";
        }
        const auto made = TextCache::instance().texturesCreated();
        target.clear(kBackground);
        target.drawOverlays();
        EXPECT_EQ(TextCache::instance().texturesCreated(), made) << "a steady frame renders no new text";
    }
}

TEST(UiDrawing, TextAlignsAndWrapsInsideItsRect) {
    test::TestEngine t;
    Canvas& canvas = test::makeCanvas(t);
    SceneObject& o = test::makeElement(t, canvas.gameObject(), "Label", 100, 100, 300, 300);
    Text& text = o.addComponent<Text>();
    text.color = {255, 255, 255, 255};
    text.text = "Watch a video to switch on easy mode for this level?";
    text.fontSize = 30;
    text.alignment = TextAlign::UpperLeft;
    OffscreenTarget target(1280, 720);
    target.clear(kBackground);
    target.drawOverlays();
    // Screen rect: x 100..400, y 320..620. Wrapped lines stay within the width; the top band has
    // glyphs, the bottom band none.
    EXPECT_GT(target.countDifferent(100, 320, 300, 40, kBackground), 100);
    EXPECT_EQ(target.countDifferent(400, 320, 400, 300, kBackground), 0) << "nothing beyond the rect's width";
    EXPECT_EQ(target.countDifferent(100, 560, 300, 60, kBackground), 0);

    text.alignment = TextAlign::LowerRight;
    target.clear(kBackground);
    target.drawOverlays();
    EXPECT_GT(target.countDifferent(100, 560, 300, 60, kBackground), 100);
    EXPECT_EQ(target.countDifferent(100, 320, 300, 40, kBackground), 0);
}

TEST(UiDrawing, BestFitShrinksALongLabelIntoItsRectAndLeavesAShortOneAlone) {
    test::TestEngine t;
    Canvas& canvas = test::makeCanvas(t);
    SceneObject& o = test::makeElement(t, canvas.gameObject(), "Label", 100, 100, 300, 60);
    Text& text = o.addComponent<Text>();
    text.color = {255, 255, 255, 255};
    text.text = "Показать сообщение об ошибке";
    text.fontSize = 40;
    text.wrap = false;
    OffscreenTarget target(1280, 720);
    // Screen rect: x 100..400, y 560..620.
    auto outside = [&] {
        return target.countDifferent(0, 540, 100, 100, kBackground) +
               target.countDifferent(400, 540, 400, 100, kBackground);
    };
    target.clear(kBackground);
    target.drawOverlays();
    EXPECT_GT(outside(), 0) << "at 40 the label runs past its rect";

    text.bestFit = true;
    text.minFontSize = 10;
    target.clear(kBackground);
    target.drawOverlays();
    EXPECT_EQ(outside(), 0);
    EXPECT_GT(target.countDifferent(100, 560, 300, 60, kBackground), 100);

    text.text = "OK"; // fits at its own size: drawn as tall as before best fit
    target.clear(kBackground);
    target.drawOverlays();
    int rows = 0;
    for (int y = 560; y < 620; ++y)
        rows += target.countDifferent(100, y, 300, 1, kBackground) > 0 ? 1 : 0;
    EXPECT_GT(rows, 25);
}

} // namespace bq
