#pragma once
#include <functional>
#include <optional>

namespace bq {

class Engine;
struct Launch;

/// The frames of a run that plays (play, demo, watch): until the game quits, a stop signal, the
/// frame limit, or for a headless run with no limit the level's end; then the quit and the report.
class PlayLoop {
public:
    PlayLoop(Engine& engine, const Launch& launch);

    /// Frames to play; nothing: until the game ends by itself. `--frames` by default.
    std::optional<long> frames;
    /// At a screen's sixty frames a second of real time rather than as fast as possible.
    bool paced = false;
    /// Runs after each frame that did not end the loop.
    std::function<void()> afterFrame;

    /// Plays the frames; how many were played.
    long play();
    /// Plays one frame unless the loop is over; false once it is (then nothing more is played).
    /// The browser's frame callback calls this where `play` would loop.
    bool frame();
    /// Announces the quit and writes the report; the run's exit status.
    int finish();

    /// SIGINT and SIGTERM end the loop after its frame, so the run still quits and reports; before
    /// the first frame they end the run at once.
    static void catchStopSignals();

private:
    Engine& engine_;
    const Launch& launch_;
    long played_ = 0;
};

} // namespace bq
