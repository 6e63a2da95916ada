#pragma once
#include <string>
#include <unordered_map>

#include "platform/render/TextureRecipe.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace bq {

/// Generated textures of one SDL renderer, made on first use and kept until the renderer goes.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer& renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of a recipe, or nullptr for `TextureKind::None` or when SDL cannot make it.
    [[nodiscard]] SDL_Texture* get(const TextureRecipe& recipe);
    void clear();

private:
    // By the recipe itself: a drawn frame looks up every textured sprite, and must not allocate.
    struct RecipeHash {
        std::size_t operator()(const TextureRecipe& r) const;
    };
    SDL_Renderer& renderer_;
    std::unordered_map<TextureRecipe, SDL_Texture*, RecipeHash> textures_;
};

} // namespace bq
