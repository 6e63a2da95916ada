/*
 * Turns texture recipes into SDL textures, one for each distinct recipe. `get` looks the recipe up
 * by value and, on a miss, computes its pixels, uploads them and stores the result. `clear`, which
 * the destructor also runs, destroys what is stored, so a pointer from an earlier `get` must not
 * be used after it.
 */
#include "platform/render/TextureCache.hpp"

#include <SDL.h>

#include "platform/core/Log.hpp"

namespace bq {

std::size_t TextureCache::RecipeHash::operator()(const TextureRecipe& r) const {
    auto packed = [](Color c) {
        return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
    };
    std::size_t h = static_cast<std::size_t>(r.kind);
    for (const std::size_t v :
         {std::size_t{packed(r.first)}, std::size_t{packed(r.second)}, static_cast<std::size_t>(r.cells),
          static_cast<std::size_t>(r.size), std::size_t{r.seed}})
        h = h * 1000003u ^ v;
    return h;
}

TextureCache::~TextureCache() { clear(); }

void TextureCache::clear() {
    for (auto& [key, t] : textures_)
        if (t) SDL_DestroyTexture(t);
    textures_.clear();
}

SDL_Texture* TextureCache::get(const TextureRecipe& recipe) {
    if (recipe.kind == TextureKind::None) return nullptr;
    if (auto it = textures_.find(recipe); it != textures_.end()) return it->second;
    const std::vector<std::uint8_t> px = recipe.pixels();
    const int n = recipe.size;
    // RGBA32 means the bytes R, G, B, A in memory on either endianness, which is how `pixels` lays
    // them out.
    SDL_Texture* t = SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, n, n);
    if (!t) {
        Log::error("render: could not make a ", n, "x", n, " texture: ", SDL_GetError());
    } else {
        SDL_UpdateTexture(t, nullptr, px.data(), n * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    textures_[recipe] = t; // a failure is remembered too, so it is reported once
    return t;
}

} // namespace bq
