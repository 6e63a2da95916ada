// The browser's play: the page calls a frame callback; main returns at once and the game lives on
// the heap until it quits.
#include "app/PlayVerb.hpp"

#include <memory>
#include <string>

#include <emscripten.h>

#include "app/Launch.hpp"
#include "app/PlayLoop.hpp"
#include "platform/web/BrowserStorage.hpp"

namespace bq {
namespace {

struct BrowserRun {
    Launch launch;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PlayLoop> loop;
    std::unique_ptr<BrowserStorage> storage;
    bool firstFrame = true;
};
BrowserRun* g_run = nullptr; // the one game of the page, while it plays

} // namespace

/// The run's report (the keys of --report) as JSON, for testers at the page's console.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bonquil_report() {
    static std::string text;
    text = g_run ? g_run->engine->report().dump() : "{}";
    return text.c_str();
}

namespace {

void onFrame(void* arg) {
    auto* run = static_cast<BrowserRun*>(arg);
    if (run->loop->frame()) {
        run->storage->afterFrame();
        if (run->firstFrame) EM_ASM({ Module.bonquilFirstFrame(); });
        run->firstFrame = false;
        return;
    }
    emscripten_cancel_main_loop();
    const int status = run->loop->finish();
    run->storage->afterFrame();
    EM_ASM({ Module.bonquilQuit($0); }, status);
    g_run = nullptr;
    delete run;
}

} // namespace

int PlayVerb::run(const Launch& launch) {
    auto* run = new BrowserRun{launch, nullptr, nullptr, nullptr};
    // A replayed script plays on the same fixed clock as a headless run, so it wins the same way.
    if (run->launch.config.options.has("--input")) run->launch.config.virtualClock = true;
    run->engine = std::make_unique<Engine>(run->launch.config);
    if (const auto status = run->launch.open(*run->engine)) {
        delete run;
        return *status;
    }
    run->loop = std::make_unique<PlayLoop>(*run->engine, run->launch);
    run->storage = std::make_unique<BrowserStorage>(run->launch.config.dataDir);
    g_run = run;
    emscripten_set_main_loop_arg(onFrame, run, 0, 0);
    return 0;
}

} // namespace bq
