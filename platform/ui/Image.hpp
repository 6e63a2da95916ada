#pragma once
#include <functional>
#include <string>

#include "platform/ui/Graphic.hpp"

struct SDL_Texture;

namespace bq {

enum class ImageShape { Rect, Rounded, Circle };

/// A filled shape or a sprite in an element's rect. Disable the component to hide it.
class Image : public Graphic {
public:
    ImageShape shape = ImageShape::Rect;
    float cornerRadius = 16; // canvas units, for `Rounded`
    /// A named sprite; drawn instead of the shape when the sprite source knows it.
    std::string sprite;

    /// Turns sprite names into textures of a renderer; the drawing layer installs it.
    using SpriteSource = std::function<SDL_Texture*(SDL_Renderer&, const std::string&)>;
    static void setSpriteSource(SpriteSource source);

    void setSprite(std::string name) { sprite = std::move(name); }
    void drawGraphic(const UiDrawContext& ctx, const UiRect& screen, float groupAlpha) override;
};

} // namespace bq
