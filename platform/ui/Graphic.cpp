#include "platform/ui/Graphic.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

// Abstract: registered so that concrete graphics inherit the colour and raycast fields.
BQ_COMPONENT(Graphic) { type.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget); }

Color Graphic::drawColor(float groupAlpha) const {
    auto mul = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); };
    Color c{mul(color.r, tint_.r), mul(color.g, tint_.g), mul(color.b, tint_.b), mul(color.a, tint_.a)};
    c.a = static_cast<std::uint8_t>(c.a * std::clamp(groupAlpha, 0.0f, 1.0f) + 0.5f);
    return c;
}

} // namespace bq
