#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/EngineSystem.hpp"
#include "platform/render/ColourVision.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace bq {

class RenderOverlay;

class Camera;
class DrawList;
class Renderer;
class TextureCache;

/// Draws the world and the overlays. In a window: a resizable SDL window with vsync, whose size is
/// the engine's screen size. Headless: SDL's software renderer into a surface, with no video
/// device, made at the first frame drawn; frames are drawn only when one is requested
/// (screenshots, tests).
/// `--screenshot FILE.png [--at-frame N]` writes frame N, or the last frame, as a PNG.
/// The window fills the display on F11 or `setFullscreen`, kept in the preferences under
/// `kFullscreenKey`; while it is minimised a frame waits for the next window event instead of spinning.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    [[nodiscard]] const char* systemName() const override { return "RenderSystem"; }

    void pollInput() override;
    void afterLateUpdate() override;
    void draw() override;
    void endFrame() override;
    void report(nlohmann::json& r) const override;
    void shutdown() override;

    /// 1: the window fills its display (0 by default).
    static constexpr const char* kFullscreenKey = "Fullscreen";
    [[nodiscard]] static bool fullscreen();
    /// Stores the choice in the current engine's preferences; a window takes it at the start of
    /// the next frame.
    static void setFullscreen(bool on);
    /// "software" or "gpu" (the default): how a window draws, taken when it opens. `--renderer`
    /// stores its choice here.
    static constexpr const char* kRendererKey = "Renderer";

    /// Draws the current state at once, without presenting (tests, screenshots).
    void drawNow();
    /// A pixel of the last drawn picture, or transparent black outside it.
    [[nodiscard]] Color pixel(int x, int y) const;
    /// A copy of the last drawn picture (ARGB8888) that the caller frees, or nullptr.
    [[nodiscard]] SDL_Surface* copyPicture() const { return capture(); }
    /// Writes the last drawn picture as a PNG; logs and returns false on failure.
    bool saveScreenshot(const std::filesystem::path& file);

    /// Headless, the picture and its renderer are made when first needed, so a run that never
    /// draws (the level solver) holds none.
    [[nodiscard]] SDL_Renderer* renderer();
    [[nodiscard]] TextureCache* textures();
    /// Geometry sent in the last drawn frame.
    [[nodiscard]] long lastDrawCalls() const { return lastDrawCalls_; }
    [[nodiscard]] long lastTriangles() const { return lastTriangles_; }

private:
    static bool softwareChosen(Engine& engine);
    [[nodiscard]] bool drawsIntoSurface() const { return headless_ || softwareWindow_; }
    void resizeSurface(int width, int height);
    void openSoftwareWindow();
    void presentSoftwareWindow();
    void applyFullscreen();
    /// The renderer's output in drawable pixels, which set the screen's size (not the window's points).
    [[nodiscard]] std::pair<int, int> drawableSize() const;
    void waitWhileMinimised();
    static int watchWindowKeys(void* self, SDL_Event* event);
    void render();
    void drawCamera(Camera& camera, DrawList& list);
    void collect(std::vector<Renderer*>& out) const;
    [[nodiscard]] SDL_Surface* capture() const; // a new surface the caller frees
    void takeScreenshot();

    Engine& engine_;
    bool headless_;
    bool videoStarted_ = false;
    bool drawEveryFrame_ = false;
    bool windowFullscreen_ = false;   // what the window was last told
    bool softwareWindow_ = false;     // a window drawn into surface_ and copied to it
    bool paceWindow_ = false;         // a window on a display (not the offscreen driver)
    std::uint32_t surfaceFormat_ = 0; // 0: ARGB8888
    std::uint64_t nextPresent_ = 0;   // a software window keeps the display's pace by itself
    int density_ = 1;                 // drawable pixels per window point pretended (--pixel-density)
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr; // the picture, headless or in a software window
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TextureCache> textures_;
    std::uint64_t lastTick_ = 0;
    long lastDrawCalls_ = 0, lastTriangles_ = 0;

    std::filesystem::path screenshot_;
    std::optional<long> screenshotFrame_; // none: the last frame
    ColourVision::Kind screenshotFilter_ = ColourVision::Kind::Normal;
    bool screenshotTaken_ = false;
    long screenshotWrittenAt_ = -1;
    mutable std::vector<Renderer*> order_;
    struct Keyed {
        int order;
        std::size_t place;
        Renderer* renderer;
    };
    mutable std::vector<Keyed> keyed_;
    std::vector<Camera*> cameras_;
    std::unique_ptr<DrawList> list_;
    std::vector<RenderOverlay*> overlays_; // reused every frame
};

} // namespace bq
