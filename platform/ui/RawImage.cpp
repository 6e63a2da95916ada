/*
 * Draws the texture set from code, coloured by drawColor(), and draws nothing while none is set.
 */
#include "platform/ui/RawImage.hpp"

#include "platform/core/Registry.hpp"
#include "platform/ui/UiPainter.hpp"

namespace bq {

BQ_COMPONENT(RawImage) { type.base("Graphic"); }

void RawImage::drawGraphic(const UiDrawContext& ctx, const UiRect& screen, float groupAlpha) {
    if (texture_) UiPainter::drawTexture(ctx.renderer, *texture_, screen, drawColor(groupAlpha));
}

} // namespace bq
