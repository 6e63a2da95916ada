/*
 * Draws the text from small cell bitmaps, scaled to fit the given rectangle and centred in it.
 * drawGraphic first measures the text in cells, then walks the letters three times through one
 * shared helper, painting shadows, outlines and faces in turn. The helper joins neighbouring
 * filled cells into bars and lifts each letter along the arch.
 */
#include "game/ui/TitleLogo.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/core/Registry.hpp"
#include "platform/ui/UiPainter.hpp"

namespace bq {
namespace {

constexpr int kRows = 7;
constexpr int kGap = 1; // cells between letters

// The rows of a glyph must all have the same length: the width is measured on the first row and
// used to index the others.
constexpr const char* kB[kRows] = {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."};
constexpr const char* kN[kRows] = {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"};
constexpr const char* kQ[kRows] = {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"};
constexpr const char* kU[kRows] = {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
constexpr const char* kI[kRows] = {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"};
constexpr const char* kL[kRows] = {"#....", "#....", "#....", "#....", "#....", "#....", "#####"};
// A marker recognised by its address, not a bitmap to draw; its row length of 7 sets the ball's
// width and height in cells.
constexpr const char* kBall[kRows] = {".......", ".......", ".......", ".......", ".......", ".......", "......."};

constexpr Color kOutline{74, 46, 23, 255};
constexpr Color kShadow{30, 20, 10, 110};
constexpr Color kGold{255, 215, 94, 255};
constexpr Color kGoldLight{255, 240, 170, 255};
constexpr Color kOrange{240, 138, 36, 255};

Color tinted(Color c, Color tint) {
    // Adding 127 rounds to the nearest value: 240 * 127 / 255 is 119.5 and gives 120, where plain
    // division would give 119. A white tint leaves the colour unchanged.
    auto mul = [](std::uint8_t p, std::uint8_t q) { return static_cast<std::uint8_t>((p * q + 127) / 255); };
    return {mul(c.r, tint.r), mul(c.g, tint.g), mul(c.b, tint.b), mul(c.a, tint.a)};
}

int widthOf(char letter) {
    const char* const* g = TitleLogo::glyph(letter);
    // A character without a shape still takes 3 cells, which is the gap it leaves.
    return g ? static_cast<int>(std::strlen(g[0])) : 3;
}

} // namespace

BQ_COMPONENT(TitleLogo) { type.base("Graphic").field("text", &TitleLogo::text); }

const char* const* TitleLogo::glyph(char letter) {
    // The cast matters because toupper is undefined for negative char values other than EOF.
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'B':
        return kB;
    case 'O':
        return kBall;
    case 'N':
        return kN;
    case 'Q':
        return kQ;
    case 'U':
        return kU;
    case 'I':
        return kI;
    case 'L':
        return kL;
    default:
        return nullptr;
    }
}

void TitleLogo::drawGraphic(const UiDrawContext& ctx, const UiRect& screen, float groupAlpha) {
    // Without this, the column count would end at -1 and the width would be divided by zero below.
    if (text.empty()) return;
    int columns = 0;
    for (char c : text)
        columns += widthOf(c) + kGap;
    // No gap follows the last letter. "BONQUIL" has 35 cells of letters and 6 gaps, so 41 columns.
    columns -= kGap;
    // Room above and below for the arch and the outline.
    // Whole pixels per cell, so the rows of a stroke meet without a seam.
    const float cell =
        std::max(1.0f, std::floor(std::min(screen.w / (static_cast<float>(columns) + 1), screen.h / (kRows + 3.0f))));
    // With 41 columns in a 420 by 120 rectangle the cell is min(420 / 42, 120 / 10) = 10, so the
    // text is 410 wide and starts 5 pixels in. The cell is at least 1, so a very small rectangle
    // is overrun.
    const float total = cell * static_cast<float>(columns);
    const float left = std::round(screen.x + (screen.w - total) / 2);
    const float top = std::round(screen.y + (screen.h - cell * kRows) / 2 + cell);
    const float edge = cell * 0.28f;
    const Color tint = drawColor(groupAlpha);
    SDL_Renderer& r = ctx.renderer;

    // Each row of a letter is drawn as runs, so a stroke is one rounded bar and not a string of beads.
    auto eachRun = [&](auto&& paint) {
        float x = left;
        for (char c : text) {
            const int w = widthOf(c);
            const float centre = (x + static_cast<float>(w) * cell / 2 - screen.x) / screen.w - 0.5f;
            // A parabola over the rectangle's width: 1.2 cells at the centre, where centre is 0,
            // falling to 0 at either side. Rounding keeps the letters on whole pixels.
            const float lift = std::round(cell * 1.2f * (1 - 4 * centre * centre));
            if (const char* const* g = glyph(c)) {
                // Must come before the row scan, which would find no filled cell in the ball's
                // blank rows.
                if (g == kBall) {
                    paint(UiRect{x, top - lift + (kRows - w) * cell, w * cell, w * cell}, true, 0.0f);
                } else {
                    for (int row = 0; row < kRows; ++row)
                        for (int col = 0; col < w;) {
                            if (g[row][col] != '#') {
                                ++col;
                                continue;
                            }
                            // Finds the end of the run: "####." becomes one bar of four cells,
                            // "#.#.#" three bars of one.
                            int end = col;
                            while (end < w && g[row][end] == '#')
                                ++end;
                            paint(UiRect{x + col * cell, top - lift + row * cell, (end - col) * cell, cell}, false,
                                  static_cast<float>(row));
                            col = end;
                        }
                }
            }
            x += (w + kGap) * cell;
        }
    };
    // Each layer is finished for the whole text before the next begins; drawn letter by letter,
    // one letter's shadow or outline could cover its neighbour's face.
    eachRun([&](UiRect b, bool ball, float) {
        const UiRect s{b.x + edge * 1.4f, b.y + edge * 1.8f, b.w, b.h};
        ball ? UiPainter::fillEllipse(r, s, tinted(kShadow, tint))
             : UiPainter::fillRounded(r, s, edge * 2, tinted(kShadow, tint));
    });
    eachRun([&](UiRect b, bool ball, float) {
        // Grows each bar by edge on every side. The outlines of touching rows overlap, and the
        // faces painted later cover all but the rim.
        const UiRect o{b.x - edge, b.y - edge, b.w + 2 * edge, b.h + 2 * edge};
        ball ? UiPainter::fillEllipse(r, o, tinted(kOutline, tint))
             : UiPainter::fillRounded(r, o, edge * 2, tinted(kOutline, tint));
    });
    eachRun([&](UiRect b, bool ball, float row) {
        if (ball) {
            UiPainter::fillEllipse(r, b, tinted(kOrange, tint));
            // The highlight goes on after the ball's body, toward its upper left.
            UiPainter::fillEllipse(r, {b.x + b.w * 0.2f, b.y + b.h * 0.14f, b.w * 0.26f, b.h * 0.2f},
                                   tinted(kGoldLight, tint));
            return;
        }
        // Square faces, so the rows of a stroke run together; lighter toward the top, as if lit from above.
        const Color face = row < 2 ? kGoldLight : kGold;
        UiPainter::fillRect(r, b, tinted(face, tint));
    });
}

} // namespace bq
