#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/render/TextureRecipe.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace bq {

class TextureCache;

/// The interface's named sprites: `assets/sprites/NAME.json` holds a generated texture,
/// `{"texture": {"kind": "dots", ...}}`, made once per renderer. An unknown or broken name is
/// reported once, with the file and the place; the image then draws its plain shape.
class UiSprites {
public:
    static UiSprites& instance();

    [[nodiscard]] SDL_Texture* get(SDL_Renderer& renderer, const std::string& name);

private:
    UiSprites();
    ~UiSprites();
    const std::optional<TextureRecipe>& recipe(const std::string& name);

    std::unordered_map<std::string, std::optional<TextureRecipe>> recipes_;
    struct PerRenderer {
        std::unique_ptr<TextureCache> cache;
        std::unordered_map<std::string, SDL_Texture*> byName; // a steady frame builds no cache key
    };
    std::map<SDL_Renderer*, PerRenderer> textures_;
};

} // namespace bq
