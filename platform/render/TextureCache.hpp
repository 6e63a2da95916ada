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
    SDL_Renderer& renderer_;
    std::unordered_map<std::string, SDL_Texture*> textures_;
};

} // namespace bq
