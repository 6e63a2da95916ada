/*
 * Batches triangles and hands them to SDL when the texture, the blending or the camera changes.
 * Callers ask use() for a base index, add vertices, then add triangles relative to that base.
 */
#include "platform/render/DrawList.hpp"

#include "platform/core/Log.hpp"

namespace bq {

void DrawList::begin(const Affine2& worldToPixels, SDL_Rect clip) {
    // Triangles left from the previous pass must go out under their own clip rectangle, before it
    // is replaced.
    flush();
    toPixels_ = worldToPixels;
    clip_ = clip;
    SDL_RenderSetClipRect(&renderer_, &clip_);
}

bool DrawList::visible(Vec2 worldCentre, float worldRadius) const {
    const Vec2 c = toPixels_.apply(worldCentre);
    // One pixel of margin keeps shapes that just touch the edge.
    const float r = worldRadius * toPixels_.scale() + 1.0f;
    return c.x + r >= static_cast<float>(clip_.x) && c.x - r <= static_cast<float>(clip_.x + clip_.w) &&
           c.y + r >= static_cast<float>(clip_.y) && c.y - r <= static_cast<float>(clip_.y + clip_.h);
}

int DrawList::use(SDL_Texture* texture, bool opaque) {
    if (texture != texture_ || opaque != opaque_) {
        // Has to run before the members change, as flush() reads them. It also empties the
        // vertices, so the returned index restarts at 0.
        flush();
        texture_ = texture;
        opaque_ = opaque;
    }
    return static_cast<int>(vertices_.size());
}

void DrawList::flush() {
    if (!indices_.empty()) {
        const SDL_BlendMode mode = opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        // SDL takes the blend mode of textured geometry from the texture, and of plain geometry
        // from the renderer.
        if (texture_)
            SDL_SetTextureBlendMode(texture_, mode);
        else
            SDL_SetRenderDrawBlendMode(&renderer_, mode);
        if (SDL_RenderGeometry(&renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size())) != 0) {
            static bool told = false; // once: a broken renderer would flood the log every frame
            if (!told) Log::error("render: SDL_RenderGeometry failed: ", SDL_GetError());
            told = true;
        }
        ++drawCalls_;
        triangles_ += static_cast<long>(indices_.size() / 3);
    }
    vertices_.clear();
    indices_.clear();
}

} // namespace bq
