/*
 * Makes one SDL texture per distinct recipe key and hands the same pointer back on later requests.
 * The cache owns the textures, so `clear` invalidates the pointers it gave out, and it must be
 * destroyed before its renderer.
 */
#include "platform/render/TextureCache.hpp"

#include <SDL.h>

#include "platform/core/Log.hpp"

namespace bq {

TextureCache::~TextureCache() { clear(); }

void TextureCache::clear() {
    // Entries may be null, left by a failed creation.
    for (auto& [key, t] : textures_)
        if (t) SDL_DestroyTexture(t);
    textures_.clear();
}

SDL_Texture* TextureCache::get(const TextureRecipe& recipe) {
    if (recipe.kind == TextureKind::None) return nullptr;
    const std::string key = recipe.key();
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    const std::vector<std::uint8_t> px = recipe.pixels();
    const int n = recipe.size;
    SDL_Texture* t = SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, n, n);
    if (!t) {
        Log::error("render: could not make a ", n, "x", n, " texture: ", SDL_GetError());
    } else {
        // The pitch is four bytes a pixel; RGBA32 means that byte order on any machine, as the
        // recipe writes it.
        SDL_UpdateTexture(t, nullptr, px.data(), n * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    textures_[key] = t; // a failure is remembered too, so it is reported once
    return t;
}

} // namespace bq
