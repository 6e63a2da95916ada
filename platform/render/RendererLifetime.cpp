/*
 * Ends a renderer in order: listeners hear first, while it still exists; null is ignored.
 */
#include "platform/render/RendererLifetime.hpp"

#include <SDL.h>

#include "platform/render/SoftwareSurface.hpp"

namespace bq {

void RendererLifetime::destroy(SDL_Renderer* renderer) {
    if (!renderer) return;
    destroying().raise(*renderer);
    SoftwareSurface::detach(*renderer);
    SDL_DestroyRenderer(renderer);
}

} // namespace bq
