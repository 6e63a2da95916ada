/*
 * Generates square RGBA pictures from a handful of numbers and reads those numbers from JSON. For
 * the patterns, `pixels` works out how far each pixel lies between the two colours and writes the
 * blend; hearts take a separate path that measures coverage, and stars are a second pass over a
 * finished gradient. Noise and stars draw from one seeded generator, so the order of the draws is
 * part of the picture: changing it changes the result for a given seed.
 */
#include "platform/render/TextureRecipe.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/JsonFields.hpp"

namespace bq {

std::string TextureRecipe::key() const {
    auto c = [](Color x) { return std::to_string((x.r << 24) | (x.g << 16) | (x.b << 8) | x.a); };
    // The slashes keep neighbouring numbers apart: cells 4 with size 64 and cells 46 with size 4
    // would otherwise both read 464.
    return std::to_string(static_cast<int>(kind)) + "/" + c(first) + "/" + c(second) + "/" + std::to_string(cells) +
           "/" + std::to_string(size) + "/" + std::to_string(seed);
}

namespace {

void put(std::vector<std::uint8_t>& rgba, int n, int x, int y, Color c) {
    // Four bytes a pixel, row after row: with n = 64, pixel (3, 2) starts at (2 * 64 + 3) * 4 =
    // 524. There is no bounds check, so x and y must lie in 0 to n - 1.
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * n + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// The classic implicit heart, (x² + y² − 1)³ − x²y³ ≤ 0, scaled about its middle so a rim can be
// the band between two sizes of it.
bool inHeart(float x, float y, float scale) {
    x /= scale;
    // The height 0.12 maps to itself at any scale, so a smaller heart shrinks towards that point
    // and not towards the origin.
    y = (y - 0.12f) / scale + 0.12f;
    const float a = x * x + y * y - 1;
    return a * a * a - x * x * y * y * y <= 0;
}

// A heart is drawn with 4x4 samples a pixel so its edge is smooth at any size it is shown.
std::vector<std::uint8_t> heartPixels(int n, Color fill, Color rim) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(n) * n * 4);
    constexpr int kSamples = 4;
    constexpr float kReach = 1.3f; // the curve spans x ±1.14 and y −1 to 1.24
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int outer = 0, inner = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the middle of their sub-cells: for n = 64 the first is 0.125
                    // / 64 * 2 - 1, about -0.996.
                    const float u = (static_cast<float>(x) + (sx + 0.5f) / kSamples) / n * 2 - 1;
                    const float v = (static_cast<float>(y) + (sy + 0.5f) / kSamples) / n * 2 - 1;
                    // Rows run downwards but the curve's y runs up, hence the minus. The shift
                    // makes the sampled heights -1.2 to 1.4, which leaves a margin on both sides
                    // of the curve.
                    const float hx = u * kReach, hy = -v * kReach + 0.1f;
                    outer += inHeart(hx, hy, 1.0f);
                    inner += inHeart(hx, hy, 0.8f);
                }
            // The colour is weighed only among samples inside the heart: 4 inner of 16 outer gives
            // a quarter fill and the rest rim. A pixel wholly outside has no outer samples, so the
            // test also avoids a division by zero.
            Color c = Color::lerp(rim, fill, outer ? static_cast<float>(inner) / outer : 0.0f);
            // Coverage goes into alpha: 8 of 16 samples turn an alpha of 255 into 127.
            c.a = static_cast<std::uint8_t>(c.a * outer / (kSamples * kSamples));
            put(out, n, x, y, c);
        }
    return out;
}

// Single-pixel stars, a few brighter with a faint cross, thinning out toward the bottom.
template <class Noise> void starsOver(std::vector<std::uint8_t>& out, int n, int count, Noise& noise) {
    auto lighten = [&](int x, int y, float amount) {
        // The arms of a star on the border fall outside the picture and are dropped here.
        if (x < 0 || y < 0 || x >= n || y >= n) return;
        const std::size_t at = (static_cast<std::size_t>(y) * n + x) * 4;
        for (int c = 0; c < 3; ++c)
            out[at + c] = static_cast<std::uint8_t>(out[at + c] + (255 - out[at + c]) * amount);
    };
    for (int i = 0; i < count; ++i) {
        const int x = static_cast<int>(noise() * (n - 1));
        const float depth = noise();
        // Squaring pulls stars towards the top: a draw of 0.5 lands at 0.2 of the height, and none
        // lies below 0.8.
        const int y = static_cast<int>(depth * depth * 0.8f * (n - 1));
        const float bright = 0.55f + 0.45f * noise();
        lighten(x, y, bright);
        if (bright > 0.9f)
            for (const auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                lighten(x + dx, y + dy, 0.35f);
    }
}

} // namespace

std::vector<std::uint8_t> TextureRecipe::pixels() const {
    // Only `fromJson` checks ranges, so a recipe filled in by code is limited here before its
    // numbers size a buffer or divide.
    const int n = std::clamp(size, 1, 1024);
    if (kind == TextureKind::Heart) return heartPixels(n, first, second);
    const int k = std::max(1, cells);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(n) * n * 4);
    // Xorshift never leaves a state of 0, so seed 0 is replaced and gives the same picture as seed
    // 1.
    std::uint32_t state = seed ? seed : 1;
    auto noise = [&state] { // xorshift: the same seed gives the same picture everywhere
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xffff) / 65535.0f;
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres in units of cells: with n = 64 and 4 cells, x = 16 gives 1.03, just
            // inside the second cell.
            const float u = (static_cast<float>(x) + 0.5f) / n * k, v = (static_cast<float>(y) + 0.5f) / n * k;
            float t = 0; // 0 = first colour, 1 = second
            switch (kind) {
            case TextureKind::Checker:
                t = ((static_cast<int>(u) + static_cast<int>(v)) % 2) ? 1.0f : 0.0f;
                break;
            case TextureKind::Stripes:
                t = (static_cast<int>(v) % 2) ? 1.0f : 0.0f;
                break;
            case TextureKind::Dots: {
                const float du = u - std::floor(u) - 0.5f, dv = v - std::floor(v) - 0.5f;
                // 0.09 is 0.3 squared, so a dot is 0.6 of a cell wide.
                t = du * du + dv * dv < 0.09f ? 1.0f : 0.0f;
                break;
            }
            case TextureKind::Noise:
                t = noise();
                break;
            case TextureKind::Stars:
                t = (static_cast<float>(y) + 0.5f) / n;
                break;
            case TextureKind::None:
            case TextureKind::Heart:
                break;
            }
            const Color c = Color::lerp(first, second, t);
            put(out, n, x, y, c);
        }
    // Integer division: 10 cells give 25 stars, 1 cell gives none.
    if (kind == TextureKind::Stars) starsOver(out, n, k * k / 4, noise);
    return out;
}

// Reads into a local recipe and assigns it last, so a throw leaves `out` as it was. Absent keys
// take the defaults, not the values `out` had.
void fromJson(const nlohmann::json& j, TextureRecipe& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_object()) throw FieldError("expected a texture recipe object, got " + j.dump());
    TextureRecipe r;
    // Checked first because `value` would throw the JSON library's own type error for a kind that
    // is not a string.
    if (j.contains("kind") && !j["kind"].is_string())
        throw FieldError("a texture's kind is a name (none, checker, stripes, dots, noise, heart, stars), got " +
                         j["kind"].dump());
    const std::string kind = j.value("kind", std::string("none"));
    if (kind == "none")
        r.kind = TextureKind::None;
    else if (kind == "checker")
        r.kind = TextureKind::Checker;
    else if (kind == "stripes")
        r.kind = TextureKind::Stripes;
    else if (kind == "dots")
        r.kind = TextureKind::Dots;
    else if (kind == "noise")
        r.kind = TextureKind::Noise;
    else if (kind == "heart")
        r.kind = TextureKind::Heart;
    else if (kind == "stars")
        r.kind = TextureKind::Stars;
    else
        throw FieldError("unknown texture kind \"" + kind + "\" (none, checker, stripes, dots, noise, heart, stars)");
    if (j.contains("colors")) {
        const auto& c = j["colors"];
        if (!c.is_array() || c.size() != 2) throw FieldError("a texture has two colours, got " + c.dump());
        fromJson(c[0], r.first, ctx);
        fromJson(c[1], r.second, ctx);
    }
    if (j.contains("cells")) fromJson(j["cells"], r.cells, ctx);
    if (j.contains("size")) fromJson(j["size"], r.size, ctx);
    if (r.cells < 1 || r.size < 1 || r.size > 1024)
        throw FieldError("texture cells must be at least 1 and size 1 to 1024");
    if (j.contains("seed")) {
        int s = 1;
        fromJson(j["seed"], s, ctx);
        // A negative seed wraps: -1 becomes 4294967295.
        r.seed = static_cast<std::uint32_t>(s);
    }
    out = r;
}

} // namespace bq
