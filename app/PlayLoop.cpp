#include "app/PlayLoop.hpp"

#include <csignal>

#include <signal.h>

#include "app/FramePacer.hpp"
#include "app/Launch.hpp"
#include "app/RunReport.hpp"
#include "game/level/EndLevel.hpp"
#include "game/lives/HeartsManager.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Engine.hpp"

namespace bq {

namespace {
volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_playing = 0;
// Once frames play, a stop ends the loop after its frame so the run still quits and reports.
// Before then (starting, loading) there is nothing to report, and a flag would be seen by no one:
// the signal does what it does by default and ends the run.
void onSignal(int sig) {
    if (g_playing) {
        g_stop = 1;
        return;
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig); // delivered as the handler returns
}
} // namespace

void PlayLoop::catchStopSignals() {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Blocked by whoever started the game, a stop would never arrive: Ctrl-C would do nothing.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

PlayLoop::PlayLoop(Engine& engine, const Launch& launch) : engine_(engine), launch_(launch) {
    if (launch.config.options.has("--frames")) frames = launch.config.options.intValue("--frames", 1);
}

long PlayLoop::play() {
    FramePacer pacer;
    while (frame())
        if (paced) pacer.wait();
    return played_;
}

bool PlayLoop::frame() {
    if (engine_.quitRequested() || g_stop || (frames && played_ >= *frames)) return false;
    g_playing = 1;
    engine_.frame();
    ++played_;
    // A headless level with no frame limit ends once the level is decided.
    if (launch_.config.headless && !frames && (EndLevel::winShown || HeartsManager::lost)) return false;
    if (afterFrame) afterFrame();
    return true;
}

int PlayLoop::finish() {
    int status = engine_.exitStatus();
    engine_.announceQuit(); // the report then holds what the quit stored
    const Options& options = launch_.config.options;
    if (options.has("--report") && !RunReport::write(options.value("--report"), engine_.report())) status = 1;
    AudioClip::finishPreparing(); // what is still being made lands in the cache for the next start
    return status;
}

} // namespace bq
