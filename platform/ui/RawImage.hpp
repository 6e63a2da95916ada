#pragma once
#include "platform/ui/Graphic.hpp"

struct SDL_Texture;

namespace bq {

/// A texture set from code (a video frame, a render target), stretched over the element's rect.
/// The texture is borrowed: its owner keeps it alive and clears it here before destroying it.
/// It must belong to the renderer the canvas draws with.
class RawImage : public Graphic {
public:
    void setTexture(SDL_Texture* texture) { texture_ = texture; }
    [[nodiscard]] SDL_Texture* texture() const { return texture_; }

    void drawGraphic(const UiDrawContext& ctx, const UiRect& screen, float groupAlpha) override;

private:
    SDL_Texture* texture_ = nullptr;
};

} // namespace bq
