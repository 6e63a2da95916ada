/*
 * Pushes F11 presses into SDL's event queue of a real offscreen window and checks that
 * RenderSystem's state, SDL's own window flags, the stored preference and the report agree. A
 * second engine on the same data directory, built once the first has gone out of scope, shows that
 * the choice outlives the process's first engine.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "OffscreenWindow.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/RenderSystem.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

EngineConfig windowed(const std::filesystem::path& dataDir) { return test::offscreenWindow(dataDir); }

void pressF11(bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    e.key.keysym.sym = SDLK_F11;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
}

bool windowFillsTheDisplay() {
    SDL_Window* w = SDL_GetWindowFromID(1);
    for (Uint32 id = 1; !w && id < 16; ++id)
        w = SDL_GetWindowFromID(id);
    // The constant is made of more than one bit, so the masked flags are compared with the whole
    // of it. A plain non-zero test would also accept exclusive fullscreen.
    return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}
} // namespace

TEST(Fullscreen, F11FlipsTheWindowAndThePreferenceKeepsIt) {
    test::TempDir dir;
    {
        Engine engine(windowed(dir.path()));
        ASSERT_FALSE(engine.quitRequested()) << "the window opened";
        engine.frame();
        EXPECT_FALSE(RenderSystem::fullscreen()) << "windowed until the player asks";
        EXPECT_FALSE(windowFillsTheDisplay());

        pressF11();
        engine.frame();
        engine.frame();
        EXPECT_TRUE(RenderSystem::fullscreen());
        EXPECT_EQ(engine.prefs().getInt(RenderSystem::kFullscreenKey, 0), 1);
        EXPECT_TRUE(windowFillsTheDisplay());
        EXPECT_EQ(engine.report()["window"]["fullscreen"], true);

        pressF11(true); // a held key's repeats flip nothing
        engine.frame();
        EXPECT_TRUE(RenderSystem::fullscreen());
        EXPECT_EQ(engine.report()["window"]["width"], engine.screenWidth());

        pressF11();
        engine.frame();
        engine.frame();
        EXPECT_FALSE(RenderSystem::fullscreen());
        EXPECT_FALSE(windowFillsTheDisplay());
        // Leaves the preference switched on again, since a restart that restored the windowed
        // default would prove nothing.
        RenderSystem::setFullscreen(true);
        engine.frame();
    }
    // The next start opens as the player left it.
    Engine engine(windowed(dir.path()));
    ASSERT_FALSE(engine.quitRequested());
    EXPECT_TRUE(RenderSystem::fullscreen());
    EXPECT_TRUE(windowFillsTheDisplay());
}

} // namespace bq
