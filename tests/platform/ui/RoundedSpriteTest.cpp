// A patterned face on a rounded tile (the level selection's current level) keeps the tile's corners.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/ui/Image.hpp"
#include "platform/ui/OffscreenTarget.hpp"
#include "platform/ui/UiPainter.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

TEST(RoundedSprite, TheCurrentLevelsFaceLiesInsideItsRoundedTile) {
    test::TestEngine t;
    constexpr Color kBack{0, 0, 0, 255};
    struct Case {
        UiRect tile;
        float radius, scale;
    } cases[] = {
        {{40, 40, 140, 140}, 36, 1},              // the level button as authored
        {{40.4f, 39.6f, 70.3f, 70.2f}, 36, 0.5f}, // a small screen, off whole pixels
        {{40, 40, 140, 90}, 80, 1},               // a radius past half the short side
    };
    OffscreenTarget tile(320, 240), face(320, 240);
    Image& image = t.make("Face").addComponent<Image>();
    image.shape = ImageShape::Rounded;
    image.setSprite("levelFaceCurrent");
    for (const Case& c : cases) {
        SCOPED_TRACE("radius " + std::to_string(c.radius) + " scale " + std::to_string(c.scale));
        tile.clear(kBack);
        face.clear(kBack);
        image.cornerRadius = c.radius;
        UiPainter::fillRounded(tile.renderer(), c.tile, c.radius * c.scale, {255, 255, 255, 255});
        image.drawGraphic({face.renderer(), c.scale, 320, 240}, c.tile, 1);
        int outside = 0, gaps = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                const bool inTile = tile.pixel(x, y) != kBack, painted = face.pixel(x, y) != kBack;
                outside += painted && !inTile ? 1 : 0;
                gaps += inTile && !painted ? 1 : 0;
            }
        EXPECT_EQ(outside, 0) << "pixels of the face outside its tile";
        EXPECT_EQ(gaps, 0) << "pixels of the tile the face leaves bare";
    }
}

} // namespace
} // namespace bq
