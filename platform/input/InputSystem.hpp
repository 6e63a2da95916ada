#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/InputScript.hpp"

union SDL_Event;

namespace bq {

class GamepadSource;

/// Feeds `Input` once a frame, first thing: window events in a window (the mouse as the primary
/// pointer, fingers as touches, keys, gamepads as SDL's game-controller API sees them, focus
/// changes, the back button), and the input script of `--input FILE` in any run. `--record FILE`
/// writes the pointer's, the keys' and the gamepads' events in the script format.
/// Then it converts the pointer through the main camera, asks `Engine::pick` what lies under it
/// and sends onMouseEnter / Exit / Down / Drag / Up to the enabled components of that object.
class InputSystem : public EngineSystem {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;
    [[nodiscard]] const char* systemName() const override { return "InputSystem"; }

    void pollInput() override;
    void sceneLoaded(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;
    void report(nlohmann::json& r) const override;
    void shutdown() override;

    /// Replaces the script being played; its times count from the same start as `--input`'s.
    void play(InputScript script, std::string name);
    /// Feeds a key or gamepad event (a script's type "keydown", "keyup", "button" or "axis") the way
    /// the window's own arrive, noting it for the recording; one that changes nothing is dropped.
    /// Escape (or a platform's back key) going down presses the back button.
    void feed(const InputScript::Event& e);
    /// A second script moves the pointer (a demonstration), its times counted from `start`, in
    /// seconds of unscaled time. While it drives, the player's own presses (window, fingers, the
    /// back button, the `--input` script) do not reach `Input`: each is noted for `takeHeldBackPress`.
    void drive(InputScript script, std::string name, double start);
    void stopDriving();
    [[nodiscard]] bool driving() const { return driving_; }
    /// True once after the player pressed while a script drove the pointer.
    [[nodiscard]] bool takeHeldBackPress();
    /// Starts recording what the pointer, the keys and the gamepads do; `file` (if not empty) is written at shutdown.
    void record(std::filesystem::path file = {});
    [[nodiscard]] const InputScript& recording() const { return recording_; }
    /// Handles `e` at the next poll, before the window's own events, as if the window had sent it
    /// (tests, headless runs).
    void inject(const SDL_Event& e);
    /// Seconds of unscaled time since the run's first scene started, as scripts count them.
    [[nodiscard]] double scriptTime() const;

private:
    void pollWindow();
    bool nextEvent(SDL_Event& e);
    void playDue();
    void driveDue();
    /// Feeds the primary pointer and notes it for the recording; a press of the player's own is
    /// held back while a script drives.
    void apply(InputScript::Type type, Vec2 screen, bool player = true);
    /// Whether a press of the player's is held back; notes it.
    bool holdBack();
    void flushRecordedMove();
    void pointerEvents();

    Engine& engine_;
    bool windowEvents_ = false;
    std::vector<SDL_Event> injected_; // complete only in the source file
    std::unique_ptr<GamepadSource> pads_;
    std::optional<double> start_; // unscaled time of the first scene's start

    InputScript script_;
    std::string scriptName_;
    std::size_t next_ = 0;
    long played_ = 0;

    bool driving_ = false, heldBackPress_ = false;
    InputScript driven_;
    std::string drivenName_;
    std::size_t drivenNext_ = 0;
    double drivenStart_ = 0;

    bool recordingOn_ = false;
    std::filesystem::path recordFile_;
    InputScript recording_;
    bool recordedHeld_ = false;
    std::optional<Vec2> lastRecorded_;

    bool pointerKnown_ = false; // no pointer has been seen yet: nothing to hover
    bool pointerInside_ = true; // the mouse is over the window
    Handle<SceneObject> hovered_, pressed_;
};

} // namespace bq
