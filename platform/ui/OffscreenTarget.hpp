#pragma once
#include <filesystem>
#include <vector>

#include "platform/core/Color.hpp"

struct SDL_Renderer;
struct SDL_Surface;

namespace bq {

class RenderOverlay;

/// A software renderer drawing into memory: canvases and other overlays can be drawn and read back
/// with no window (tests, benchmarks, headless screenshots of the interface).
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    [[nodiscard]] SDL_Renderer& renderer() { return *renderer_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    void clear(Color color);
    /// Every registered overlay, in order, as the render system would draw them.
    void drawOverlays();
    [[nodiscard]] Color pixel(int x, int y) const;
    /// Pixels in the rect (x, y, w, h) that differ from `background`.
    [[nodiscard]] int countDifferent(int x, int y, int w, int h, Color background) const;
    /// Writes a PNG, for looking at what a test drew; false when it fails.
    bool savePng(const std::filesystem::path& file) const;

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<RenderOverlay*> overlays_; // reused each draw
};

} // namespace bq
