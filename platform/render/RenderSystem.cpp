/*
 * Turns the engine's scenes into a picture each frame and, where there is a window, shows it. The
 * constructor picks one of three targets: a GPU window, a window fed from a processor-drawn
 * surface, or a bare surface when headless, and the last two share the same surface path. In a
 * frame, input polling settles the screen size, the late update may request a draw, drawing
 * clears, runs cameras and then overlays, takes a due screenshot and presents, and the frame's end
 * feeds real elapsed time back to a windowed engine. The renderer, its texture cache and its draw
 * list belong together, so they are dropped and rebuilt as a set.
 */
#include "platform/render/RenderSystem.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/CommandLine.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ColourVision.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/RenderOverlay.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/RendererLifetime.hpp"
#include "platform/render/SoftwareSurface.hpp"
#include "platform/render/TextureCache.hpp"

namespace bq {

BQ_SYSTEM(RenderSystem, 1000);

BQ_OPTION("--screenshot", "FILE", "write a frame as a PNG to FILE (the last frame unless --at-frame says)",
          [](const std::string& v) -> std::optional<std::string> {
              // A returned string is the complaint about the value; `std::nullopt` accepts it.
              if (v.empty()) return "expected a file name";
              return std::nullopt;
          });
BQ_OPTION("--at-frame", "N", "with --screenshot: the frame to write (1 is the first)", CommandLine::positiveInt);
BQ_OPTION("--screenshot-filter", "deuteranopia|protanopia",
          "with --screenshot: write the frame as a player with that colour deficiency sees it",
          [](const std::string& v) -> std::optional<std::string> {
              if (!ColourVision::parse(v)) return "expected deuteranopia or protanopia";
              return std::nullopt;
          });
BQ_OPTION("--draw-every-frame", "", "headless: draw every frame as a window would, not only the ones shot");
BQ_OPTION("--pixel-density", "N",
          "with a window: take N drawable pixels per window point, as a high-density display does (tests)",
          CommandLine::positiveInt);
BQ_OPTION("--renderer", "software|gpu",
          "a window's drawing: the graphics card (the default) or the processor; kept in the settings",
          [](const std::string& v) -> std::optional<std::string> {
              if (v != "software" && v != "gpu") return "expected software or gpu";
              return std::nullopt;
          });

namespace {
// Captures and single-pixel reads of a window use this layout: alpha in the top byte, then red,
// green and blue. The shifts in `pixel` depend on it.
constexpr Uint32 kSurfaceFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr int kMinimisedWaitMs = 250; // a minimised window still notices a quit within this
} // namespace

bool RenderSystem::fullscreen() { return Engine::current().prefs().getInt(kFullscreenKey, 0) != 0; }

void RenderSystem::setFullscreen(bool on) { Engine::current().prefs().setInt(kFullscreenKey, on ? 1 : 0); }

// The command line wins over the stored preference and also overwrites it, so a later run without
// the option opens its window the same way.
bool RenderSystem::softwareChosen(Engine& engine) {
    const Options& o = engine.config().options;
    if (o.has("--renderer")) {
        engine.prefs().setString(kRendererKey, o.value("--renderer"));
        return o.value("--renderer") == "software";
    }
    return engine.prefs().getString(kRendererKey, "gpu") == "software";
}

// Seen as the event is queued, so F11 works on every screen without the input system knowing it.
int RenderSystem::watchWindowKeys(void* /*self*/, SDL_Event* event) {
    // Key repeats are skipped, or holding F11 would flip the mode again and again. Only the
    // preference changes here; the window follows when `applyFullscreen` next runs.
    if (event->type == SDL_KEYDOWN && !event->key.repeat && event->key.keysym.scancode == SDL_SCANCODE_F11)
        setFullscreen(!fullscreen());
    return 0;
}

// On failure each early return leaves `renderer_` null and asks the engine to quit with code 1;
// `render` then returns without drawing. Headless, no renderer is made here at all.
RenderSystem::RenderSystem(Engine& engine) : engine_(engine), headless_(engine.headless()) {
    const Options& o = engine.config().options;
    drawEveryFrame_ = o.has("--draw-every-frame");
    if (o.has("--screenshot")) {
        screenshot_ = o.value("--screenshot");
        // An explicit frame wins, then the length of the run. With neither, `screenshotFrame_`
        // stays empty, and the shot is left to `endFrame` or `shutdown`.
        if (o.has("--at-frame"))
            screenshotFrame_ = o.intValue("--at-frame", 1);
        else if (o.has("--frames"))
            screenshotFrame_ = o.intValue("--frames", 1);
        if (o.has("--screenshot-filter"))
            screenshotFilter_ =
                ColourVision::parse(o.value("--screenshot-filter")).value_or(ColourVision::Kind::Normal);
    } else if (o.has("--at-frame")) {
        Log::warning("--at-frame without --screenshot does nothing");
    }

    if (!headless_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::error("render: could not start video: ", SDL_GetError(), " (run with --headless)");
            engine.quit(1);
            return;
        }
        // The destructor reads this to undo only a video start that succeeded.
        videoStarted_ = true;
        // The density is held to 1..4. Asking for a 1280 pixel wide screen at density 2 opens a
        // window 640 points wide, which `drawableSize` multiplies back to 1280.
        density_ = static_cast<int>(std::clamp(o.intValue("--pixel-density", 1), 1L, 4L));
        // The size asked is in drawable pixels; a window is sized in points.
        window_ =
            SDL_CreateWindow("Bonquil", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, engine.screenWidth() / density_,
                             engine.screenHeight() / density_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            Log::error("render: could not open a window: ", SDL_GetError(), " (run with --headless)");
            engine.quit(1);
            return;
        }
        // A window with no display behind it (the offscreen driver) gains nothing from GL, which there
        // is a software GL driver anyway: it draws in software, as does a machine with no accelerated
        // renderer.
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool offscreen = driver && std::string_view(driver) == "offscreen";
        paceWindow_ = !offscreen;
        softwareWindow_ = softwareChosen(engine) || offscreen;
        if (!softwareWindow_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Reached both when software drawing was chosen and when the accelerated renderer could
        // not be made. `openSoftwareWindow` sets `softwareWindow_`, so the GPU set-up below is
        // skipped in either case.
        if (!renderer_) openSoftwareWindow();
        if (!renderer_) {
            Log::error("render: no renderer for the window: ", SDL_GetError());
            engine.quit(1);
            return;
        }
        if (!softwareWindow_) {
            // A pretended density draws its pixels through the renderer's scale onto the real, smaller output.
            if (density_ > 1)
                SDL_RenderSetScale(renderer_, 1.0f / static_cast<float>(density_), 1.0f / static_cast<float>(density_));
            const auto [w, h] = drawableSize();
            if (w > 0 && h > 0) engine.setScreenSize(w, h);
        }
        // The destructor must remove the watch with this same function and pointer pair, since SDL
        // matches on both.
        SDL_AddEventWatch(&RenderSystem::watchWindowKeys, this);
        applyFullscreen();
        // Starts the clock so that the first `endFrame` measures from here and not from a counter
        // value of zero.
        lastTick_ = SDL_GetPerformanceCounter();
    }
    // Only a GPU window still needs this: for a software window `resizeSurface` has already set
    // the blend mode and made the cache.
    if (renderer_ && !textures_) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        textures_ = std::make_unique<TextureCache>(*renderer_);
    }
}

// The picture is drawn by the same direct stores and batches as a headless one, into a surface of
// the window's own format, and copied to the window once a frame: SDL's software renderer on the
// window itself takes every fill through its slow paths.
void RenderSystem::openSoftwareWindow() {
    softwareWindow_ = true;
    // Keeps SDL from backing the window surface with an accelerated renderer of its own. It has to
    // be set before the surface is first asked for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The window owns this surface and a resize invalidates it, so it is fetched anew at each use
    // and must not be freed or stored.
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (!shown) return;
    // The format is taken over only at four bytes a pixel, because `resizeSurface` asks for 32
    // bits and `pixel` reads four bytes. Otherwise the default format stays and the blit converts.
    if (shown->format->BytesPerPixel == 4) surfaceFormat_ = shown->format->format;
    engine_.setScreenSize(shown->w, shown->h);
    resizeSurface(shown->w, shown->h);
}

void RenderSystem::presentSoftwareWindow() {
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (!shown || !surface_) return;
    SDL_BlitSurface(surface_, nullptr, shown, nullptr);
    SDL_UpdateWindowSurface(window_);
    if (!paceWindow_) return;
    // No vsync here: wait out the rest of the display's frame rather than spin a core.
    SDL_DisplayMode mode{};
    // A display that reports no refresh rate is treated as 60 Hz.
    const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const std::uint64_t period = SDL_GetPerformanceFrequency() / static_cast<std::uint64_t>(hz);
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // The remaining ticks become whole milliseconds, rounded down: 5.7 ms early waits 5 ms. A
    // frame that is already late does not wait.
    if (now < nextPresent_) SDL_Delay(static_cast<Uint32>((nextPresent_ - now) * 1000 / SDL_GetPerformanceFrequency()));
    // Taking the later of the two keeps an even pace when on time, and restarts the schedule from
    // now after a slow frame, so that no run of unpaced frames follows to catch up.
    nextPresent_ = std::max(now, nextPresent_) + period;
}

// May rebuild everything when the screen size has changed, so a pointer returned earlier, here or
// from `textures`, must not be kept across a size change. It can still be null if creation failed.
SDL_Renderer* RenderSystem::renderer() {
    if (drawsIntoSurface()) resizeSurface(engine_.screenWidth(), engine_.screenHeight());
    return renderer_;
}

TextureCache* RenderSystem::textures() {
    if (drawsIntoSurface()) resizeSurface(engine_.screenWidth(), engine_.screenHeight());
    return textures_.get();
}

// The order matters: the draw list refers to the renderer and the textures, the textures belong to
// the renderer, and the renderer draws into the surface or window, so each goes before what it
// relies on.
RenderSystem::~RenderSystem() {
    list_.reset();
    textures_.reset();
    RendererLifetime::destroy(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DelEventWatch(&RenderSystem::watchWindowKeys, this);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL as a whole is closed only when no other subsystem is still running, so that other users
    // of it are not cut off.
    if (videoStarted_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Cheap when the size is unchanged, which lets the callers run it before every use. Otherwise the
// surface, renderer and texture cache are all replaced and the draw list is left for `render` to
// make again.
void RenderSystem::resizeSurface(int width, int height) {
    if (surface_ && surface_->w == width && surface_->h == height) return;
    list_.reset();
    textures_.reset(); // textures belong to the old renderer
    RendererLifetime::destroy(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // Cleared before anything can fail below, so that a failed surface leaves a null renderer, not
    // a dangling one.
    renderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, surfaceFormat_ ? surfaceFormat_ : kSurfaceFormat);
    if (!surface_) {
        Log::error("render: could not make a ", width, "x", height, " surface: ", SDL_GetError());
        return;
    }
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE); // copied to the window as it is
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::error("render: no software renderer: ", SDL_GetError());
        return;
    }
    SoftwareSurface::attach(*renderer_, *surface_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    textures_ = std::make_unique<TextureCache>(*renderer_);
}

std::pair<int, int> RenderSystem::drawableSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w * density_, h * density_};
}

// Runs each frame but calls SDL only when the preference differs from what the window was last
// told. `windowFullscreen_` is updated even when SDL refuses, so a refusal is logged once and not
// tried again until the preference changes.
void RenderSystem::applyFullscreen() {
    const bool wanted = engine_.prefs().getInt(kFullscreenKey, 0) != 0;
    if (!window_ || windowFullscreen_ == wanted) return;
    // The desktop's own mode: no mode switch, and the drawable takes the display's pixels.
    if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warning("render: could not ", wanted ? "enter" : "leave", " fullscreen: ", SDL_GetError());
    windowFullscreen_ = wanted;
}

void RenderSystem::waitWhileMinimised() {
    if (!window_ || !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) return;
    // One frame per window event (or per wait), not one per turn of the loop: the event stays
    // queued for the input system's next poll.
    SDL_WaitEventTimeout(nullptr, kMinimisedWaitMs);
    lastTick_ = SDL_GetPerformanceCounter(); // the time spent minimised is no frame's time
}

// Fullscreen is applied before the size is read, so that a size change already made by the switch
// reaches the engine in this frame. An output size of zero is not passed on for a GPU window.
void RenderSystem::pollInput() {
    if (!headless_) {
        waitWhileMinimised();
        applyFullscreen();
    }
    if (softwareWindow_) {
        if (SDL_Surface* shown = SDL_GetWindowSurface(window_))
            if (shown->w != engine_.screenWidth() || shown->h != engine_.screenHeight())
                engine_.setScreenSize(shown->w, shown->h);
    } else if (!headless_ && renderer_) {
        const auto [w, h] = drawableSize();
        if (w > 0 && h > 0 && (w != engine_.screenWidth() || h != engine_.screenHeight())) engine_.setScreenSize(w, h);
    }
}

void RenderSystem::afterLateUpdate() {
    if (drawEveryFrame_) engine_.requestDraw();
    // The same test as in `draw`: the request here makes sure the frame to be shot is drawn, and
    // `draw` then writes it. The two must stay in step.
    if (!screenshot_.empty() && !screenshotTaken_ && screenshotFrame_ && Time::frameCount() == *screenshotFrame_)
        engine_.requestDraw();
}

void RenderSystem::collect(std::vector<Renderer*>& out) const {
    // Depth first through the hierarchy: parents before children, siblings in order.
    auto visit = [&out](auto& self, const SceneObject& o) -> void {
        // An inactive or dying object hides its whole subtree, as its children are not visited
        // either.
        if (!o.activeSelf() || o.isDestroying()) return;
        for (const auto& c : o.components())
            if (c->isActiveAndEnabled())
                if (auto* r = dynamic_cast<Renderer*>(c.get())) out.push_back(r);
        for (const SceneObject* ch : o.children())
            self(self, *ch);
    };
    // The active scene comes first, so at equal `sortingOrder` the persistent scene's renderers
    // draw later, on top of it.
    for (Scene* s : {&engine_.activeScene(), &engine_.persistentScene()})
        for (const SceneObject* root : s->roots())
            visit(visit, *root);
    // Equal orders keep the hierarchy's order; sorted by (order, place) since stable_sort takes a buffer.
    keyed_.clear();
    for (std::size_t i = 0; i < out.size(); ++i)
        keyed_.push_back({out[i]->sortingOrder, i, out[i]});
    // Sorting orders 5, 0, 5 at places 0, 1, 2 gives places 1, 0, 2: the two fives keep their
    // hierarchy order because the place breaks the tie.
    std::sort(keyed_.begin(), keyed_.end(), [](const Keyed& a, const Keyed& b) {
        return a.order < b.order || (a.order == b.order && a.place < b.place);
    });
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = keyed_[i].renderer;
}

void RenderSystem::drawCamera(Camera& camera, DrawList& list) {
    // Adding 0.5 before the cast rounds to the nearest pixel: 99.6 becomes 100, where a plain cast
    // would give 99.
    const SDL_Rect clip{static_cast<int>(camera.pixelX() + 0.5f), static_cast<int>(camera.pixelY() + 0.5f),
                        static_cast<int>(camera.pixelWidth() + 0.5f), static_cast<int>(camera.pixelHeight() + 0.5f)};
    if (clip.w <= 0 || clip.h <= 0) return;
    list.begin(camera.worldToPixels(), clip);
    if (camera.clearBackground) {
        const Color c = camera.backgroundColor;
        const SDL_FRect area{static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                             static_cast<float>(clip.h)};
        // The direct fill is tried only for an opaque colour. Failing that, SDL fills with
        // blending off, so that a translucent background replaces the pixels and their alpha
        // instead of mixing with them; blending is then restored for the renderers.
        if (c.a != 255 || !SoftwareSurface::fillOpaque(*renderer_, {&area, 1}, c)) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer_, &clip);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
    }
    for (Renderer* r : order_)
        r->draw(list);
    list.end();
}

void RenderSystem::render() {
    if (drawsIntoSurface()) resizeSurface(engine_.screenWidth(), engine_.screenHeight());
    if (!renderer_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_FRect screen{0, 0, static_cast<float>(engine_.screenWidth()), static_cast<float>(engine_.screenHeight())};
    // Black first, so that parts of the screen no camera covers do not keep the previous frame's
    // picture.
    if (!SoftwareSurface::fillOpaque(*renderer_, {&screen, 1}, Color{0, 0, 0, 255})) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }

    order_.clear();
    collect(order_);
    cameras_ = Camera::allCameras();
    // By depth, ties in the order made; a few cameras, sorted in place (stable_sort takes a buffer).
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    // Kept from frame to frame with its vertex room, for the renderer it was made for.
    if (!list_ || &list_->renderer() != renderer_ || &list_->textures() != textures_.get())
        list_ = std::make_unique<DrawList>(*renderer_, *textures_);
    DrawList& list = *list_;
    // Reset once per frame and not per camera, so the totals read below cover all cameras.
    // Overlays draw through the SDL renderer afterwards and are not counted.
    list.resetCounters();
    for (Camera* c : cameras_)
        drawCamera(*c, list);
    // Drops the raw pointers so that none outlives the frame's objects, while the vector keeps its
    // storage.
    order_.clear();
    lastDrawCalls_ = list.drawCalls();
    lastTriangles_ = list.triangles();

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND); // overlays expect blending
    RenderOverlay::sorted(overlays_);
    for (RenderOverlay* o : overlays_)
        o->drawOverlay(*renderer_, engine_.screenWidth(), engine_.screenHeight());
    // SDL queues its drawing commands. Without the flush, `pixel`, `capture` and the copy to the
    // window could read `surface_` before they were carried out.
    SDL_RenderFlush(renderer_);
}

void RenderSystem::drawNow() { render(); }

void RenderSystem::draw() {
    render();
    // The shot is taken before presenting, since the back buffer's contents are not defined after
    // `SDL_RenderPresent`.
    if (!screenshot_.empty() && !screenshotTaken_ && screenshotFrame_ && Time::frameCount() == *screenshotFrame_)
        takeScreenshot();
    if (softwareWindow_)
        presentSoftwareWindow();
    else if (!headless_ && renderer_)
        SDL_RenderPresent(renderer_);
}

void RenderSystem::endFrame() {
    // Serves only a screenshot with no frame number: it cannot be known which frame is the last
    // until a quit has been requested.
    if (!screenshot_.empty() && !screenshotTaken_ && !screenshotFrame_ && engine_.quitRequested()) {
        render(); // the last frame: the run is ending
        takeScreenshot();
    }
    if (!headless_) {
        // The windowed clock: the next frame advances by what this one really took.
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const double dt = static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency());
        lastTick_ = now;
        engine_.setNextFrameTime(static_cast<float>(dt));
    }
}

void RenderSystem::shutdown() {
    // The last chance for a shot that is still owed. With frame 100 asked and the run over at
    // frame 40, it warns and writes the state at frame 40.
    if (screenshot_.empty() || screenshotTaken_) return;
    if (screenshotFrame_ && Time::frameCount() < *screenshotFrame_)
        Log::warning("screenshot: the run ended at frame ", Time::frameCount(), " before frame ", *screenshotFrame_,
                     "; writing the last frame");
    render();
    takeScreenshot();
}

void RenderSystem::takeScreenshot() {
    // Set before the attempt, so that a failed write is not repeated by `endFrame` or `shutdown`;
    // the failure ends the run with code 1 instead.
    screenshotTaken_ = true;
    if (saveScreenshot(screenshot_)) {
        screenshotWrittenAt_ = static_cast<long>(Time::frameCount());
        Log::info("screenshot: frame ", screenshotWrittenAt_, " written to ", screenshot_.string());
        // A headless run told only which frame to shoot has done its job.
        if (headless_ && !engine_.config().options.has("--frames")) engine_.quit();
    } else {
        engine_.quit(1);
    }
}

SDL_Surface* RenderSystem::capture() const {
    if (!renderer_) return nullptr;
    // A converted copy even when the formats agree, so that `saveScreenshot` can apply its colour
    // filter without changing the picture itself.
    if (surface_) return SDL_ConvertSurfaceFormat(surface_, kSurfaceFormat, 0);
    int w = 0, h = 0;
    // The real output size, without `density_`: at a pretended density of 2, a 1280 pixel wide
    // screen is captured 640 wide.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kSurfaceFormat);
    if (s && SDL_RenderReadPixels(renderer_, nullptr, kSurfaceFormat, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

Color RenderSystem::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
        // With a surface, a position outside it ends here as transparent black. Only a GPU window
        // goes on to the read-back.
        if (surface_ || !renderer_) return {0, 0, 0, 0};
        // A window: read the one pixel back.
        SDL_Rect r{x, y, 1, 1};
        Uint32 v = 0;
        if (SDL_RenderReadPixels(renderer_, &r, kSurfaceFormat, &v, 4) != 0) return {0, 0, 0, 0};
        // For example 0xFF102030 gives red 0x10, green 0x20, blue 0x30 and alpha 0xFF.
        return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v),
                static_cast<std::uint8_t>(v >> 24)};
    }
    // Rows are stepped by `pitch`, not by width times four, because a surface may pad its rows.
    const auto* row =
        static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    Uint32 v = 0;
    std::memcpy(&v, row + x * 4, 4);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    // Decoded through the surface's own format, which in a software window may be the window's and
    // not `kSurfaceFormat`.
    SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

bool RenderSystem::saveScreenshot(const std::filesystem::path& file) {
    SDL_Surface* s = capture();
    if (!s) {
        Log::error("screenshot ", file.string(), ": could not read the picture: ", SDL_GetError());
        return false;
    }
    ColourVision::apply(*s, screenshotFilter_);
    const int rc = IMG_SavePNG(s, file.string().c_str());
    // The copy is freed before the result is checked, so both outcomes release it.
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::error("screenshot ", file.string(), ": could not be written: ", IMG_GetError());
        return false;
    }
    return true;
}

void RenderSystem::report(nlohmann::json& r) const {
    r["window"] = {{"width", engine_.screenWidth()},
                   {"height", engine_.screenHeight()},
                   {"fullscreen", engine_.prefs().getInt(kFullscreenKey, 0) != 0},
                   {"renderer", headless_ || softwareWindow_ ? "software" : "gpu"}};
    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        r["window"]["points"] = {{"width", w}, {"height", h}};
    }
    // The frame stays at -1 until a screenshot has been written, so a run without one, or with a
    // failed one, reports no `render` entry.
    if (screenshotWrittenAt_ >= 0)
        r["render"] = {{"screenshot", screenshot_.string()}, {"screenshotFrame", screenshotWrittenAt_}};
}

} // namespace bq
