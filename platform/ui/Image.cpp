/*
 * Draws an element's rect as a tinted sprite or, failing that, as a filled shape, and reads the
 * shape's name from scene data. The corner radius is multiplied by the canvas scale on the way to
 * the painter, which works in pixels.
 */
#include "platform/ui/Image.hpp"

#include "platform/core/Registry.hpp"
#include "platform/ui/UiPainter.hpp"
#include "platform/ui/UiSprites.hpp"

namespace bq {

// A value that is not a string matches none of the names, so it ends in the same error, which
// quotes it as written. On an error `out` keeps its old value.
void fromJson(const nlohmann::json& j, ImageShape& out, LoadContext&) {
    const std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s == "rect")
        out = ImageShape::Rect;
    else if (s == "rounded")
        out = ImageShape::Rounded;
    else if (s == "circle")
        out = ImageShape::Circle;
    else
        throw FieldError("expected \"rect\", \"rounded\" or \"circle\", got " + j.dump());
}

BQ_COMPONENT(Image) {
    type.base("Graphic")
        .field("shape", &Image::shape)
        .field("cornerRadius", &Image::cornerRadius)
        .field("sprite", &Image::sprite);
}

void Image::drawGraphic(const UiDrawContext& ctx, const UiRect& screen, float groupAlpha) {
    const Color c = drawColor(groupAlpha);
    // Only `Rounded` cuts the sprite; with `Circle` it still fills the whole rect. A null texture
    // falls through to the shape.
    if (!sprite.empty())
        if (SDL_Texture* t = UiSprites::instance().get(ctx.renderer, sprite))
            return shape == ImageShape::Rounded
                       ? UiPainter::drawTextureRounded(ctx.renderer, *t, screen, cornerRadius * ctx.scale, c)
                       : UiPainter::drawTexture(ctx.renderer, *t, screen, c);
    switch (shape) {
    case ImageShape::Rect:
        UiPainter::fillRect(ctx.renderer, screen, c);
        break;
    case ImageShape::Rounded:
        UiPainter::fillRounded(ctx.renderer, screen, cornerRadius * ctx.scale, c);
        break;
    case ImageShape::Circle:
        UiPainter::fillEllipse(ctx.renderer, screen, c);
        break;
    }
}

} // namespace bq
