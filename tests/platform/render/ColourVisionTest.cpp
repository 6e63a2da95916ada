/*
 * Checks the simulation of two colour vision deficiencies, first on single colours and then on a
 * whole surface. simulate is tested against loose bounds, such as how close red and green come to
 * olive, and its result then serves as the expected value for each pixel that apply has changed in
 * place.
 */
#include "platform/render/ColourVision.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace bq {
namespace {

using Kind = ColourVision::Kind;

// Sums the differences of the three colour channels and leaves out alpha, which is why alpha is
// checked separately below.
int gap(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(ColourVision, NamesOnlyTheTwoDeficiencies) {
    EXPECT_EQ(ColourVision::parse("deuteranopia"), Kind::Deuteranopia);
    EXPECT_EQ(ColourVision::parse("protanopia"), Kind::Protanopia);
    // Names must match exactly, so a capital letter is enough for an empty result.
    EXPECT_FALSE(ColourVision::parse("Deuteranopia"));
    EXPECT_FALSE(ColourVision::parse("tritanopia"));
    EXPECT_FALSE(ColourVision::parse(""));
}

TEST(ColourVision, KnownColoursMapAsTheMatrixSays) {
    for (Kind kind : {Kind::Deuteranopia, Kind::Protanopia}) {
        SCOPED_TRACE(kind == Kind::Deuteranopia ? "deuteranopia" : "protanopia");
        // Greys and alpha are left alone.
        for (Color grey : {Color{0, 0, 0, 255}, Color{128, 128, 128, 40}, Color{255, 255, 255, 255}})
            EXPECT_LE(gap(ColourVision::simulate(grey, kind), grey), 3);
        EXPECT_EQ(ColourVision::simulate({128, 128, 128, 40}, kind).a, 40);
        // Red and green both turn to olives with hardly any blue, so colour alone no longer tells them apart.
        const Color red = ColourVision::simulate({220, 40, 40, 255}, kind);
        // Red starts with its r and g 180 apart and green with 130; both gaps must shrink below
        // 40.
        const Color green = ColourVision::simulate({40, 170, 40, 255}, kind);
        EXPECT_LT(std::abs(red.r - red.g), 40);
        EXPECT_LT(std::abs(green.r - green.g), 40);
        // Blue stays blue.
        const Color blue = ColourVision::simulate({30, 60, 230, 255}, kind);
        EXPECT_GT(blue.b, 200);
        EXPECT_LT(blue.r, 120);
    }
    // Normal must return its input exactly, with no rounding allowed.
    EXPECT_EQ(ColourVision::simulate({220, 40, 40, 255}, Kind::Normal), (Color{220, 40, 40, 255}));
    // Protanopia darkens red far more than deuteranopia does.
    EXPECT_LT(ColourVision::simulate({255, 0, 0, 255}, Kind::Protanopia).r,
              ColourVision::simulate({255, 0, 0, 255}, Kind::Deuteranopia).r);
}

TEST(ColourVision, FiltersEveryPixelOfASurface) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 220, 40, 40, 255));
    ColourVision::apply(*s, Kind::Deuteranopia);
    const Color want = ColourVision::simulate({220, 40, 40, 255}, Kind::Deuteranopia);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 v = 0;
            // Rows are stepped by pitch because SDL may pad them beyond 3 * 4 bytes, and memcpy
            // reads the pixel without relying on its alignment.
            std::memcpy(&v, static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
            Color got;
            SDL_GetRGBA(v, s->format, &got.r, &got.g, &got.b, &got.a);
            EXPECT_EQ(got, want) << x << "," << y;
        }
    SDL_FreeSurface(s);
}

} // namespace
} // namespace bq
