#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace bq {

enum class TextAlign; // Text.hpp

/// Rendered lines of text as textures, shared by every `Text`: a steady frame creates none.
/// The colour is baked into the texture (software renderers blit unmodulated textures several times
/// faster); only the alpha of a fade is applied when drawn. A text that fits on one line gets a
/// texture as tight as its glyphs. Textures belong to a renderer: they go when it does
/// (`RendererLifetime`).
class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0; // pixels
        std::int64_t lastUsed = 0; // frame
    };

    static TextCache& instance();

    /// The texture for `text` at `pixelSize`, wrapped at `wrapWidth` pixels (0: one line) and
    /// aligned within the wrapped block; nullptr for empty text or a missing font.
    const Entry* get(SDL_Renderer& renderer, const std::string& text, int pixelSize, int wrapWidth, int hAlign,
                     std::uint32_t rgb = 0xffffff);
    /// Width and height in pixels of one unwrapped line, without making a texture.
    bool measure(const std::string& text, int pixelSize, int& width, int& height);

    /// Destroys the textures made for `renderer` (before it is destroyed).
    void release(SDL_Renderer& renderer);
    /// Destroys every texture (their renderers must still exist) and closes the fonts.
    void clear();
    /// Drops textures unused for `frames` frames (texts that changed or went away).
    void trim(std::int64_t frames);

    [[nodiscard]] std::uint64_t texturesCreated() const { return created_; }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }

    /// DejaVu Sans unless set (the `--ui-font` option sets it).
    static void setFontPath(std::filesystem::path path);
    [[nodiscard]] static const std::filesystem::path& fontPath();

private:
    TextCache();
    ~TextCache();
    TTF_Font* font(int pixelSize);

    struct Key {
        SDL_Renderer* renderer;
        std::string text;
        int size, wrap, align;
        std::uint32_t rgb;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::map<int, TTF_Font*> fonts_;
    Key probe_{nullptr, {}, 0, 0, 0, 0}; // reused for look-ups so that a hit allocates nothing
    bool ttfStarted_ = false;
    bool fontFailed_ = false;
    std::uint64_t created_ = 0;
};

} // namespace bq
