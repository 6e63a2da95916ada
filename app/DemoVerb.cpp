/*
 * Plays a scene with scripted shots and logs what the ball does. Launch::from calls configure
 * while the options can still change, so the script is in place before the engine exists; run then
 * opens the scene and plays a PlayLoop whose afterFrame hook feeds the Narrator. The Narrator sees
 * only the engine's report and the stored jump count, and works by comparing each frame with the
 * one before.
 */
#include "app/DemoVerb.hpp"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/Launch.hpp"
#include "app/PlayLoop.hpp"
#include "app/WatchVerb.hpp"
#include "game/common/PrefsKeys.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"

namespace bq {

BQ_OPTION("--demo", "", "a short headless demonstration that prints what happens");

namespace {

constexpr long kDemoFrames = 600; // ten seconds of game time: bounded, as a demo should be

/// Tells from the report after each frame when the ball is launched, lands and reaches the gate.
class Narrator {
public:
    // The stored count may already hold launches from before this run, so it is taken as the
    // baseline: with 42 stored, the first launch is told when 43 appears.
    explicit Narrator(Engine& engine) : engine_(engine), launchCount_(engine.prefs().getInt(PrefsKeys::JumpCount)) {}

    void observe() {
        const nlohmann::json r = engine_.report();
        if (!r.contains("ball")) return;
        const nlohmann::json& ball = r["ball"];
        const float vy = ball["vy"].get<float>();
        if (const int n = engine_.prefs().getInt(PrefsKeys::JumpCount); n != launchCount_) {
            launchCount_ = n;
            flying_ = true;
            say("launch " + std::to_string(++launches_), ball);
        } else if (flying_ && lastVy_ < -0.5f && vy > -0.05f) {
            flying_ = false; // the fall stopped: touched down
            say("landing", ball);
        }
        // Updated last, because the landing test compares two successive frames: -3.0 then 0.0 is
        // a landing, while 0.2 then -0.1 at the top of an arc is not.
        lastVy_ = vy;
        // Only a ball at rest from a launch counts, so flying past the gate or starting beside it
        // says nothing. An offset of (0.6, 0.8) is a distance of 1.0, within reach.
        if (!atGate_ && !flying_ && launches_ > 0 && r.contains("gate") &&
            std::hypot(ball["x"].get<float>() - r["gate"]["x"].get<float>(),
                       ball["y"].get<float>() - r["gate"]["y"].get<float>()) <= 1.5f) {
            atGate_ = true;
            say("the ball reaches the gate", ball);
        }
    }

private:
    static void say(const std::string& what, const nlohmann::json& ball) {
        std::ostringstream line;
        line.precision(3);
        line << "demo: t=" << Time::time() << " s, " << what << " at (" << ball["x"].get<float>() << ", "
             << ball["y"].get<float>() << ")";
        Log::info(line.str());
    }

    Engine& engine_;
    int launchCount_;
    int launches_ = 0;
    float lastVy_ = 0;
    bool flying_ = false, atGate_ = false;
};

} // namespace

// An existing choice of script, scene or level wins. Without the shots file the options stay as
// they are and the demo runs unscripted.
void DemoVerb::configure(Options& options) {
    // The demo plays level 1 with a few scripted shots (until the menus exist, no scene means level 1).
    const std::filesystem::path shots = std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "levels/demo_level01.json";
    if (!options.has("--input") && !options.has("--scene") && !options.has("--level") && std::filesystem::exists(shots))
        options.set("--input", shots.string());
}

int DemoVerb::run(const Launch& launch) {
    Engine engine(launch.config);
    if (const auto status = launch.open(engine)) return *status;
    PlayLoop loop(engine, launch);
    // PlayLoop has already taken --frames, so this fills in only a missing limit. With a limit
    // set, the loop also no longer stops when the level is decided.
    if (!loop.frames) loop.frames = kDemoFrames;
    loop.paced = WatchVerb::paced(launch);
    Log::info("demo: scene \"", engine.activeScene().name(), "\" (build index ", engine.activeScene().buildIndex(),
              ") with ", engine.activeScene().objects().size(), " objects; running ", *loop.frames, " frames");
    Narrator narrator(engine);
    // Held by reference: the narrator must outlive play, which is the call that runs the hook.
    loop.afterFrame = [&narrator] { narrator.observe(); };
    const long done = loop.play();
    Log::info("demo: finished after ", done, " frames");
    return loop.finish();
}

} // namespace bq
