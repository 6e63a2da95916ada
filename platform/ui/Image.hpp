#pragma once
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
    /// A named sprite (`UiSprites`), stretched over the rect (cut to its corners when `Rounded`)
    /// and tinted by the colour instead of the shape; empty, or a name that has no sprite, draws
    /// the shape.
    std::string sprite;

    void setSprite(std::string name) { sprite = std::move(name); }
    void drawGraphic(const UiDrawContext& ctx, const UiRect& screen, float groupAlpha) override;
};

} // namespace bq
