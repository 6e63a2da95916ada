#pragma once
#include <vector>

#include <SDL.h>

#include "platform/core/Color.hpp"
#include "platform/render/Affine2.hpp"

namespace bq {

class TextureCache;

/// Triangles on their way to SDL for one camera: renderers add vertices in pixels, and runs that
/// share a texture and blending go out in one `SDL_RenderGeometry` call, in the order they were added.
class DrawList {
public:
    DrawList(SDL_Renderer& renderer, TextureCache& textures) : renderer_(renderer), textures_(textures) {}

    /// Starts a camera's pass: its world-to-pixel map and the rectangle it may draw into.
    void begin(const Affine2& worldToPixels, SDL_Rect clip);
    void end() { flush(); }

    [[nodiscard]] const Affine2& worldToPixels() const { return toPixels_; }
    /// False when a circle of the world lies wholly outside the camera's rectangle.
    [[nodiscard]] bool visible(Vec2 worldCentre, float worldRadius) const;

    /// The texture the following vertices use (nullptr: plain colour), and whether they are all
    /// opaque: opaque runs skip blending, which the software renderer pays for on every pixel.
    /// Returns the next vertex's index.
    int use(SDL_Texture* texture, bool opaque = false);
    void vertex(Vec2 pixel, Color color, Vec2 uv = {}) {
        vertices_.push_back({{pixel.x, pixel.y}, {color.r, color.g, color.b, color.a}, {uv.x, uv.y}});
    }
    void triangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
    void flush();

    [[nodiscard]] TextureCache& textures() { return textures_; }
    [[nodiscard]] SDL_Renderer& renderer() { return renderer_; }
    /// Counters since the list was made or reset (the bench reports them).
    [[nodiscard]] long drawCalls() const { return drawCalls_; }
    [[nodiscard]] long triangles() const { return triangles_; }
    void resetCounters() { drawCalls_ = triangles_ = 0; }

private:
    SDL_Renderer& renderer_;
    TextureCache& textures_;
    Affine2 toPixels_;
    SDL_Rect clip_{0, 0, 0, 0};
    SDL_Texture* texture_ = nullptr;
    bool opaque_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    long drawCalls_ = 0, triangles_ = 0;
};

} // namespace bq
