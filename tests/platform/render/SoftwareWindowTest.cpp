/*
 * Runs the engine with the software renderer behind an offscreen SDL window and checks what
 * reaches that window. One test compares a pixel of SDL's window surface with the camera's
 * background, and another restarts the engine to see that the chosen renderer is remembered. In
 * address sanitizer builds a third hooks malloc and counts the allocations made on the drawing
 * thread while a level is in its steady state.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include <SDL.h>

#include "OffscreenWindow.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SdlMemory.hpp"
#include "support/TestEngine.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature and GCC through the macro below. The two conditions are
// nested because a preprocessor without __has_feature could not parse the call if both stood on
// one line.
#define BQ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BQ_ASAN 1
#endif

#ifdef BQ_ASAN
// The sanitizer runtime's hooks, declared here: not every compiler ships its header.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace bq {
namespace {

EngineConfig windowed(const std::filesystem::path& dataDir) { return test::offscreenWindow(dataDir); }

SDL_Window* theWindow() {
    SDL_Window* w = nullptr;
    for (Uint32 id = 1; !w && id < 64; ++id)
        w = SDL_GetWindowFromID(id);
    return w;
}

// Reads the window's surface rather than the renderer, as a second witness. Rows are stepped by
// pitch, which may exceed the width times 4, and a pixel is taken to be 4 bytes. A lost surface or
// a point past the right or bottom edge gives alpha 0, while a real pixel is returned with alpha
// 255.
Color shownPixel(SDL_Window& window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(&window);
    if (!s || x >= s->w || y >= s->h) return {0, 0, 0, 0};
    Uint32 v = 0;
    std::memcpy(&v, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r, g, b, 255};
}
} // namespace

TEST(SoftwareWindow, DrawsThroughTheSurfaceAndShowsItInTheWindow) {
    test::TempDir dir;
    Engine engine(windowed(dir.path()));
    ASSERT_FALSE(engine.quitRequested()) << "the window opened";
    auto& cam = engine.activeScene().createObject("Main Camera").addComponent<Camera>();
    cam.transform().setPosition({0, 0, -10});
    cam.backgroundColor = {20, 140, 60, 255};
    engine.frame();
    engine.frame();
    SDL_Window* window = theWindow();
    ASSERT_NE(window, nullptr);
    const Color c = shownPixel(*window, 160, 90);
    EXPECT_EQ(c.r, 20);
    EXPECT_EQ(c.g, 140);
    EXPECT_EQ(c.b, 60);
    const Color read = engine.system<RenderSystem>()->pixel(160, 90);
    EXPECT_EQ(read.g, 140) << "the picture the window shows is the one read back";
    EXPECT_EQ(engine.report()["window"]["renderer"], "software");
}

TEST(SoftwareWindow, TheCommandLineChoiceIsKeptInTheSettings) {
    test::TempDir dir;
    {
        EngineConfig c = windowed(dir.path());
        c.options.set("--renderer", "software");
        Engine engine(c);
        engine.frame();
        EXPECT_EQ(engine.prefs().getString(RenderSystem::kRendererKey), "software");
    }
    {
        // This start passes no option, so the value can only have come from the data directory
        // that both engines share.
        Engine engine(windowed(dir.path()));
        engine.frame();
        EXPECT_EQ(engine.prefs().getString(RenderSystem::kRendererKey), "software") << "kept for the next start";
    }
}

#ifdef BQ_ASAN
namespace {
std::atomic<bool> g_counting{false};
thread_local bool t_counted = false; // only the drawing thread: sound workers may be busy meanwhile
std::atomic<long> g_mallocs{0};
void onMalloc(const volatile void*, std::size_t) {
    if (g_counting.load(std::memory_order_relaxed) && t_counted) g_mallocs.fetch_add(1, std::memory_order_relaxed);
}
void onFree(const volatile void*) {}
} // namespace

// SDL's software triangles take a scratch surface for each one they blend or texture: a drawn
// frame of a level made hundreds of mallocs before SDL's memory was kept for reuse.
TEST(SoftwareWindow, ADrawnFrameOfALevelBarelyAllocates) {
    ASSERT_TRUE(SdlMemory::installed());
    // A static local installs the hooks once per process, even when the test is repeated, so that
    // no malloc is counted twice.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    ASSERT_TRUE(hooked);
    for (const int buildIndex : {5, 7}) { // levels 4 and 6
        SCOPED_TRACE(buildIndex);
        test::TestEngine t(
            {"InputSystem", "PhysicsSystem", "AnimSystem", "AudioSystem", "UiSystem", "LocaleSystem", "RenderSystem"});
        t.engine().loadSceneNow(buildIndex);
        t.frames(400); // past the countdown and the camera's glide: what is measured is the steady state
        // Thirty drawn frames come first, so that buffers which grow on first use are not charged
        // to the measured ones.
        for (int i = 0; i < 30; ++i) {
            t.engine().requestDraw();
            t.engine().frame();
        }
        constexpr int kFrames = 60;
        t_counted = true;
        g_mallocs = 0;
        // Raised last, after the thread is marked and the count is zeroed, and lowered first
        // afterwards, so only the loop between is counted.
        g_counting = true;
        for (int i = 0; i < kFrames; ++i) {
            t.engine().requestDraw();
            t.engine().frame();
        }
        g_counting = false;
        t_counted = false;
        // Guards the limit below: frames that drew no triangles would pass it without testing
        // anything.
        EXPECT_GT(t.engine().system<RenderSystem>()->lastTriangles(), 0);
        // An average, not a limit on each frame: 60 frames may make 120 mallocs between them.
        EXPECT_LE(static_cast<double>(g_mallocs.load()) / kFrames, 2.0);
    }
}
#endif

} // namespace bq
