/*
 * Keeps rendered text as textures, keyed by renderer, text, size, wrap width, alignment and
 * colour, along with one open font per pixel size. A lookup in get either stamps the entry with
 * the current frame or renders, uploads and stores a new one, starting the font library on first
 * need. The stamps let trim drop what has gone unused, and a renderer's entries go when its end is
 * announced.
 */
#include "platform/ui/TextCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/core/CommandLine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/RendererLifetime.hpp"

namespace bq {

BQ_OPTION("--ui-font", "FILE", "the TrueType font of the interface (default DejaVu Sans)",
          [](const std::string& v) -> std::optional<std::string> {
              // Checked at start: a font that fails later leaves every text blank without a word.
              std::ifstream in(v, std::ios::binary);
              char magic[4] = {};
              // A file shorter than four bytes fails the read and is refused here too.
              if (std::filesystem::is_directory(v) || !in.read(magic, sizeof magic))
                  return "no readable font file " + v;
              const std::string_view m(magic, sizeof magic);
              // The length is given because the literal starts with a zero byte, where a plain C
              // string would end.
              if (m != std::string_view("\0\1\0\0", 4) && m != "OTTO" && m != "true" && m != "ttcf")
                  return v + " is not a TrueType or OpenType font";
              return std::nullopt;
          });

namespace {
std::filesystem::path& fontPathStorage() {
    static std::filesystem::path path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return path;
}
} // namespace

// Mixes all the fields that equality compares; a collision costs time, not a wrong texture.
std::size_t TextCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    h ^= std::hash<const void*>{}(k.renderer) + 0x9e3779b9 + (h << 6) + (h >> 2);
    // Through unsigned, so that a negative value is not sign-extended.
    const auto u = [](int v) { return static_cast<std::size_t>(static_cast<unsigned>(v)); };
    h ^= (u(k.size) * 73856093u ^ u(k.wrap) * 19349663u ^ u(k.align) * 83492791u ^ k.rgb) + (h << 6);
    return h;
}

TextCache& TextCache::instance() {
    static TextCache cache;
    return cache;
}

TextCache::TextCache() {
    RendererLifetime::destroying().subscribe([this](SDL_Renderer& r) { release(r); });
}

TextCache::~TextCache() {
    // Renderers are gone by now at process exit; only the fonts can still be closed safely.
    entries_.clear();
    for (auto& [size, f] : fonts_)
        TTF_CloseFont(f);
    fonts_.clear();
    // Comes after the fonts are closed, as they need the library still running.
    if (ttfStarted_) TTF_Quit();
}

void TextCache::setFontPath(std::filesystem::path path) {
    TextCache& c = instance();
    for (auto& [size, f] : c.fonts_)
        TTF_CloseFont(f);
    c.fonts_.clear();
    // Gives the new path a fresh try after an earlier failure.
    c.fontFailed_ = false;
    fontPathStorage() = std::move(path);
}

const std::filesystem::path& TextCache::fontPath() { return fontPathStorage(); }

TTF_Font* TextCache::font(int pixelSize) {
    // Looked up before the failure flag, so sizes already open keep working after another size
    // fails. The flag then blocks every new size until setFontPath or clear resets it.
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    if (fontFailed_) return nullptr;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            Log::error("Text: the font library could not start: ", TTF_GetError());
            fontFailed_ = true;
            return nullptr;
        }
        ttfStarted_ = true;
    }
    TTF_Font* f = TTF_OpenFont(fontPath().c_str(), pixelSize);
    if (!f) {
        // One line, not one per text per frame.
        Log::error("Text: cannot open the font ", fontPath().string(), ": ", TTF_GetError());
        fontFailed_ = true;
        return nullptr;
    }
    fonts_[pixelSize] = f;
    return f;
}

bool TextCache::measure(const std::string& text, int pixelSize, int& width, int& height) {
    TTF_Font* f = font(pixelSize);
    // Zeroed before the font check, so a caller that ignores the result still reads defined
    // values.
    width = height = 0;
    if (!f) return false;
    return TTF_SizeUTF8(f, text.c_str(), &width, &height) == 0;
}

// The pointer returned stays good while other entries are added, since an unordered_map does not
// move its elements, but not after release, clear or trim removes the entry.
const TextCache::Entry* TextCache::get(SDL_Renderer& renderer, const std::string& text, int pixelSize, int wrapWidth,
                                       int hAlign, std::uint32_t rgb) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    probe_.renderer = &renderer;
    probe_.text.assign(text);
    probe_.size = pixelSize;
    probe_.wrap = wrapWidth;
    // Alignment has no effect without wrapping, so all three share one entry.
    probe_.align = wrapWidth > 0 ? hAlign : 0;
    probe_.rgb = rgb;
    if (auto it = entries_.find(probe_); it != entries_.end()) {
        it->second.lastUsed = Time::frameCount();
        return &it->second;
    }
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    // Unpacks red, green and blue from the high byte down: 0xff8000 gives 255, 128, 0. Alpha is
    // full here because fades are applied when drawing.
    const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    SDL_Surface* surface = nullptr;
    int lineWidth = 0, lineHeight = 0;
    // Wrapped text that would fit on one line is rendered unwrapped, so its texture is only as
    // wide as the line and the caller can align it by that width. A line break rules this out.
    const bool oneLine =
        wrapWidth <= 0 || (text.find('\n') == std::string::npos &&
                           TTF_SizeUTF8(f, text.c_str(), &lineWidth, &lineHeight) == 0 && lineWidth <= wrapWidth);
    if (!oneLine) {
        // The alignment is state of the font, shared by every text of this size, so it is set
        // before each wrapped render.
        TTF_SetFontWrappedAlign(f, hAlign == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                   : hAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                 : TTF_WRAPPED_ALIGN_LEFT);
        surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), colour, static_cast<Uint32>(wrapWidth));
    } else {
        surface = TTF_RenderUTF8_Blended(f, text.c_str(), colour);
    }
    if (!surface) {
        Log::warning("Text: cannot render \"", text, "\": ", TTF_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(&renderer, surface);
    // The size is copied here because the surface is freed next.
    Entry e{texture, surface->w, surface->h, Time::frameCount()};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++created_;
    return &entries_.emplace(probe_, e).first->second;
}

// Must run while the renderer still exists. The key holds its address, so entries left behind
// could match a later renderer created at the same address.
void TextCache::release(SDL_Renderer& renderer) {
    std::erase_if(entries_, [&](auto& kv) {
        if (kv.first.renderer != &renderer) return false;
        SDL_DestroyTexture(kv.second.texture);
        return true;
    });
}

void TextCache::clear() {
    for (auto& [k, e] : entries_)
        SDL_DestroyTexture(e.texture);
    entries_.clear();
    for (auto& [size, f] : fonts_)
        TTF_CloseFont(f);
    fonts_.clear();
    fontFailed_ = false;
    if (ttfStarted_) TTF_Quit();
    // Lets the next call to font start the library again.
    ttfStarted_ = false;
}

void TextCache::trim(std::int64_t frames) {
    const std::int64_t now = Time::frameCount();
    std::erase_if(entries_, [&](auto& kv) {
        // With frames = 60, an entry last used in frame 100 is kept at frame 160 and dropped at
        // 161.
        if (now - kv.second.lastUsed <= frames) return false;
        SDL_DestroyTexture(kv.second.texture);
        return true;
    });
}

} // namespace bq
