#pragma once
#include "platform/core/Signal.hpp"

struct SDL_Renderer;

namespace bq {

/// Told just before an SDL renderer is destroyed, so that caches holding its textures (text,
/// interface sprites) let them go; a later renderer may come back at the same address.
struct RendererLifetime {
    static Signal<SDL_Renderer&>& destroying() {
        static Signal<SDL_Renderer&> signal;
        return signal;
    }
    /// Tells the listeners, then destroys the renderer.
    static void destroy(SDL_Renderer* renderer);
};

} // namespace bq
