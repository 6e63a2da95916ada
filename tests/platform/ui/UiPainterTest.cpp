#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <SDL.h>

#include "platform/render/SoftwareSurface.hpp"
#include "platform/ui/OffscreenTarget.hpp"
#include "platform/ui/UiPainter.hpp"

namespace bq {

// Opaque fills go straight into a software target's surface, or are cut into pieces for the
// renderer when it has none; either way a fill covers the columns the renderer would round it to
// (toward zero, at least one pixel), within the clip, and no other column.
TEST(UiPainter, OpaqueFillsCoverExactlyTheirRoundedColumns) {
    struct Case {
        float x, w;
        std::optional<SDL_Rect> clip;
    };
    const Case cases[] = {
        {266.67f, 226.67f, {}}, // ragged both ends
        {240, 800, {}},         // whole blocks
        {301, 227, {}},
        {0.5f, 15.9f, {}}, // narrower than a block
        {103, 18, {}},     // just over a block
        {101, 0.4f, {}},   // under a pixel still fills one
        {-10.3f, 40, {}},  // off the left edge
        {1270.2f, 30, {}}, // off the right edge
        {250, 300, SDL_Rect{257, 0, 201, 720}},
        {250, 300, SDL_Rect{600, 0, 50, 720}}, // clipped away
    };
    constexpr Color kBack{0, 0, 0, 255}, kFill{200, 100, 50, 255};
    OffscreenTarget target(1280, 720);
    for (const bool direct : {true, false}) {
        if (!direct) SoftwareSurface::detach(target.renderer());
        for (const Case& c : cases) {
            SCOPED_TRACE("x " + std::to_string(c.x) + " w " + std::to_string(c.w) + (c.clip ? " clipped" : "") +
                         (direct ? " into the surface" : " through the renderer"));
            target.clear(kBack);
            if (c.clip) SDL_RenderSetClipRect(&target.renderer(), &*c.clip);
            UiPainter::fillRect(target.renderer(), {c.x, 10.5f, c.w, 3}, kFill);
            SDL_RenderSetClipRect(&target.renderer(), nullptr);
            int from = static_cast<int>(c.x), to = from + std::max(static_cast<int>(c.w), 1);
            if (c.clip) {
                from = std::max(from, c.clip->x);
                to = std::min(to, c.clip->x + c.clip->w);
            }
            int wrong = 0;
            for (int y : {9, 10, 12, 13})
                for (int x = 0; x < 1280; ++x) {
                    const bool inside = y >= 10 && y < 13 && x >= from && x < to;
                    wrong += target.pixel(x, y) == (inside ? kFill : kBack) ? 0 : 1;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// A rounded box at fractional pixels scaled from the reference layout: its caps and its middle
// meet, with no empty row between them.
TEST(UiPainter, RoundedBoxesAtFractionalPixelsHaveNoGapBetweenCapsAndMiddle) {
    constexpr Color kBack{0, 0, 0, 255}, kFill{60, 130, 210, 255};
    OffscreenTarget target(400, 200);
    for (const float y : {10.0f, 10.3f, 10.6f, 11.5f})
        for (const float h : {50.0f, 50.7f, 51.4f}) {
            SCOPED_TRACE("y " + std::to_string(y) + " h " + std::to_string(h));
            target.clear(kBack);
            UiPainter::fillRounded(target.renderer(), {20.4f, y, 300.6f, h}, 12.0f, kFill);
            const int top = static_cast<int>(std::round(y)), bottom = static_cast<int>(std::round(y + h));
            int gaps = 0;
            for (int row = top; row < bottom; ++row)
                gaps += target.pixel(170, row) == kFill ? 0 : 1;
            EXPECT_EQ(gaps, 0);
            EXPECT_EQ(target.pixel(170, top - 1), kBack);
            EXPECT_EQ(target.pixel(170, bottom), kBack);
        }
}

} // namespace bq
