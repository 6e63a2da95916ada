/*
 * Draws a label as a single texture taken from the shared text cache. The font size is turned into
 * pixels, optionally shrunk to fit the rect, and used with the wrap width, column and colour to
 * request the texture, which is then placed by alignment. The fitted size is remembered between
 * draws, so the search runs again only when its inputs change.
 */
#include "platform/ui/Text.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/core/Registry.hpp"
#include "platform/ui/TextCache.hpp"
#include "platform/ui/UiPainter.hpp"

namespace bq {

// The index of the matching name is cast to the enum, so the table must keep the order of
// `TextAlign`. A value that is no string or no known name throws and leaves `out` unchanged.
void fromJson(const nlohmann::json& j, TextAlign& out, LoadContext&) {
    static const char* names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    if (j.is_string())
        for (int i = 0; i < 9; ++i)
            if (j.get<std::string>() == names[i]) {
                out = static_cast<TextAlign>(i);
                return;
            }
    throw FieldError("expected an alignment such as \"MiddleCenter\" or \"UpperLeft\", got " + j.dump());
}

BQ_COMPONENT(Text) {
    type.base("Graphic")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("bestFit", &Text::bestFit)
        .field("minFontSize", &Text::minFontSize);
}

void Text::drawGraphic(const UiDrawContext& ctx, const UiRect& screen, float groupAlpha) {
    int px = std::max(1, static_cast<int>(std::lround(fontSize * ctx.scale)));
    // The enum runs row by row, three to a row: LowerCenter is 7, so column 1 and row 2.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // Zero means one unwrapped line to the cache, so a very narrow rect is held at 1 to keep
    // wrapping on.
    int wrapWidth = wrap ? std::max(1, static_cast<int>(screen.w)) : 0;
    const Color c = drawColor(groupAlpha);
    if (c.a == 0) return;
    // Alpha stays out of the texture's colour, so a fade reuses one texture instead of making one
    // per step.
    const std::uint32_t rgb = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    const TextCache::Entry* e = nullptr;
    if (bestFit) {
        const int w = static_cast<int>(screen.w), h = static_cast<int>(screen.h);
        if (fitText_ != text || fitFrom_ != px || fitWidth_ != w || fitHeight_ != h) {
            // A font size of 32 with a minimum of 12 stops at 24, the readable size. A font size
            // of 18 gives a floor of 18, so such a label is never enlarged and does not shrink.
            const float floor = std::min(fontSize, std::max(minFontSize, kReadableSize));
            const int smallest = std::max(1, static_cast<int>(std::lround(floor * ctx.scale)));
            const auto fits = [&](int p, int wrapAt) {
                e = TextCache::instance().get(ctx.renderer, text, p, wrapAt, column, rgb);
                // No texture, as for empty text, counts as fitting and ends the search.
                return !e || (e->width <= w && e->height <= h);
            };
            int p = px;
            while (p > smallest && !fits(p, wrapWidth))
                --p;
            fitWraps_ = false;
            // At the floor and still too wide: two lines at a readable size beat one line too small to read.
            if (!wrap && p == smallest && !fits(p, 0)) {
                fitWraps_ = true;
                // The search restarts at the full size, because wrapped text may fit at a larger
                // size than one line did.
                for (p = px; p > smallest && !fits(p, std::max(1, w));)
                    --p;
            }
            fitText_ = text, fitFrom_ = px, fitWidth_ = w, fitHeight_ = h, fitPixels_ = p;
        }
        px = fitPixels_;
        if (fitWraps_) wrapWidth = std::max(1, w);
    }
    drawnPixels_ = px;
    // Fetched again because a remembered fit skips the search and leaves `e` null.
    e = TextCache::instance().get(ctx.renderer, text, px, wrapWidth, column, rgb);
    if (!e) return;
    const float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
    // Whole pixels keep glyph edges sharp.
    const float x = std::floor(column == 0   ? screen.x
                               : column == 1 ? screen.x + (screen.w - w) * 0.5f
                                             : screen.x + screen.w - w);
    const float y = std::floor(row == 0   ? screen.y
                               : row == 1 ? screen.y + (screen.h - h) * 0.5f
                                          : screen.y + screen.h - h);
    // White leaves the colour already in the texture unchanged; only the alpha acts here.
    UiPainter::drawTexture(ctx.renderer, *e->texture, {x, y, w, h}, {255, 255, 255, c.a});
}

} // namespace bq
