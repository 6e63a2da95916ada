/*
 * Gathers a frame's input from the window, injected events, a replayed script and a demonstration
 * script, and turns it into the shared input state and the mouse hooks of scene objects. Pointer
 * events from these sources pass through apply, key and gamepad events through feed, and both
 * append to the recording when one is on. pollInput fixes the order: per-frame state is cleared,
 * the sources are drained, the final pointer position is noted, and only then are hover and press
 * worked out. Script times count from the first scene loaded, and shutdown writes the recording.
 */
#include "platform/input/InputSystem.hpp"

#include <utility>

#include <SDL.h>

#include "platform/core/CommandLine.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/GamepadSource.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/input/MenuInput.hpp"
#include "platform/render/Camera.hpp"

namespace bq {

BQ_SYSTEM(InputSystem, 100);

BQ_OPTION("--input", "FILE", "replay the pointer, key and gamepad events of an input script");
// Checked up front: a take that cannot be saved is found out at the end, when it is lost.
BQ_OPTION("--record", "FILE", "write the pointer, key and gamepad events of this run to FILE as an input script",
          [](const std::string& v) -> std::optional<std::string> {
              // A bare name such as "take.json" has an empty parent and passes, while
              // "takes/run.json" needs the folder "takes" to exist already.
              const std::filesystem::path parent = std::filesystem::path(v).parent_path();
              if (v.empty() || std::filesystem::is_directory(v)) return "expected a file name";
              if (!parent.empty() && !std::filesystem::is_directory(parent)) return "no folder " + parent.string();
              return std::nullopt;
          });

namespace {
enum class MouseHook { Enter, Exit, Down, Drag, Up };

// Runs one hook on the object's components. A target that is gone or inactive is skipped, so
// callers may pass an empty or outdated handle.
void send(const Handle<SceneObject>& target, MouseHook hook) {
    SceneObject* o = target.get();
    if (!o || !o->activeInHierarchy()) return;
    // A hook may add or remove components: walk a snapshot by handle.
    std::vector<Handle<Component>> list;
    for (const auto& c : o->components())
        list.emplace_back(*c);
    for (const auto& h : list) {
        Component* c = h.get();
        // Resolved again at each step, because an earlier hook in this walk may have destroyed or
        // disabled the component. The object itself is not touched after the snapshot.
        if (!c || !c->isActiveAndEnabled()) continue;
        switch (hook) {
        case MouseHook::Enter:
            c->onMouseEnter();
            break;
        case MouseHook::Exit:
            c->onMouseExit();
            break;
        case MouseHook::Down:
            c->onMouseDown();
            break;
        case MouseHook::Drag:
            c->onMouseDrag();
            break;
        case MouseHook::Up:
            c->onMouseUp();
            break;
        }
    }
}
} // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    Input::reset();
    if (!engine.headless()) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
            // Set only when the subsystem really started: the destructor relies on it to balance
            // the init, and nextEvent to know whether SDL may be polled.
            windowEvents_ = true;
            pads_ = std::make_unique<GamepadSource>();
        } else
            Log::error("input: could not start SDL events: ", SDL_GetError());
    }
    const Options& o = engine.config().options;
    if (o.has("--input")) {
        const std::string file = o.value("--input");
        try {
            play(InputScript::load(file), file);
        } catch (const InputScriptError& e) {
            // A script that cannot be loaded ends the run with exit code 2 instead of letting it
            // go on without its input.
            Log::error(e.what());
            engine.quit(2);
        }
    }
    if (o.has("--record")) record(o.value("--record"));
}

InputSystem::~InputSystem() {
    Input::reset();
    // The gamepad source goes before the SDL subsystem it was created under. SDL_Quit then runs
    // only if no other part of the program still has a subsystem started.
    pads_.reset();
    if (windowEvents_) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

void InputSystem::play(InputScript script, std::string name) {
    script_ = std::move(script);
    scriptName_ = std::move(name);
    next_ = 0;
    // Only a warning: world positions go through the camera and still fit, but screen positions
    // are used as the pixels they were recorded in.
    if (script_.screen &&
        (script_.screen->first != engine_.screenWidth() || script_.screen->second != engine_.screenHeight()))
        Log::warning("input script ", scriptName_, ": recorded at ", script_.screen->first, "x", script_.screen->second,
                     ", playing at ", engine_.screenWidth(), "x", engine_.screenHeight(),
                     "; screen positions are not rescaled");
}

void InputSystem::drive(InputScript script, std::string name, double start) {
    driven_ = std::move(script);
    drivenName_ = std::move(name);
    drivenNext_ = 0;
    drivenStart_ = start;
    driving_ = true;
    // Forgets a press noted during an earlier demonstration, so that it cannot be taken for an
    // interruption of this one.
    heldBackPress_ = false;
}

void InputSystem::stopDriving() {
    driving_ = false;
    heldBackPress_ = false;
    driven_ = {};
}

bool InputSystem::takeHeldBackPress() { return std::exchange(heldBackPress_, false); }

// A true result means the caller must drop the press; the flag stays set until takeHeldBackPress,
// drive or stopDriving clears it.
bool InputSystem::holdBack() {
    if (!driving_) return false;
    heldBackPress_ = true;
    return true;
}

void InputSystem::record(std::filesystem::path file) {
    recordingOn_ = true;
    recordFile_ = std::move(file);
    recording_ = {};
    recording_.screen = std::pair{engine_.screenWidth(), engine_.screenHeight()};
    recordedHeld_ = false;
    // With no last position, the next flush notes the pointer's place even if it has not moved
    // since recording began.
    lastRecorded_.reset();
}

// Until a scene has loaded there is no start, and the result is the plain unscaled clock.
double InputSystem::scriptTime() const { return Time::clock().unscaledTime - start_.value_or(0.0); }

void InputSystem::sceneLoaded(Scene&) {
    // Later scenes leave the start alone, so a script's times run on across scene changes.
    if (!start_) start_ = Time::clock().levelLoadUnscaled;
}

void InputSystem::sceneUnloading(Scene&) {
    // The objects are about to go, so they get no Exit or Up; a button still held into the next
    // scene drags nothing there.
    hovered_.reset();
    pressed_.reset();
}

void InputSystem::pollInput() {
    // The per-frame state must be cleared before any source is read, or this frame's presses would
    // be wiped along with the last frame's.
    Input::beginFrame();
    MenuInput::beginFrame();
    Keyboard::beginFrame();
    Gamepad::beginFrame();
    if (windowEvents_ || !injected_.empty()) pollWindow();
    playDue();
    if (driving_) driveDue();
    // Comes after all sources, so one move with the frame's final position is noted however many
    // arrived.
    if (recordingOn_) flushRecordedMove();
    pointerEvents();
}

// While a demonstration drives, the player's moves and releases are dropped and only a press
// leaves a trace. driveDue passes player as false to get through, so a demonstration's own pointer
// events are recorded too.
void InputSystem::apply(InputScript::Type type, Vec2 screen, bool player) {
    if (player && driving_) {
        if (type == InputScript::Type::Down) holdBack();
        return;
    }
    pointerKnown_ = true;
    switch (type) {
    case InputScript::Type::Down:
        Input::press(screen);
        break;
    case InputScript::Type::Move:
        Input::move(screen);
        break;
    case InputScript::Type::Up:
        Input::release(screen);
        break;
    default:
        return; // no pointer: played in playDue
    }
    if (!recordingOn_ || type == InputScript::Type::Move) return; // moves are noted once a frame
    // A recording started while the button was down sees a release without its press; leaving it
    // out keeps presses and releases paired.
    if (type == InputScript::Type::Up && !recordedHeld_) return;
    const double t = scriptTime();
    // A press whose release the window never saw (focus lost while held) gets one, so the file stays playable.
    if (type == InputScript::Type::Down && recordedHeld_)
        recording_.events.push_back(
            InputScript::Event::pointer(t, InputScript::Type::Up, *lastRecorded_, InputScript::Space::Screen));
    recording_.events.push_back(InputScript::Event::pointer(t, type, screen, InputScript::Space::Screen));
    // Becomes true only where lastRecorded_ is set as well, which is why the added releases here
    // and in shutdown can read that position.
    recordedHeld_ = type == InputScript::Type::Down;
    lastRecorded_ = screen;
}

void InputSystem::feed(const InputScript::Event& e) {
    using Type = InputScript::Type;
    switch (e.type) {
    case Type::KeyDown:
        // A demonstration's ball takes no aim of the player's: the press ends it instead.
        if (holdBack()) return;
        // Before the held check: a script that presses again without letting go still moves the menus.
        MenuInput::fromKey(e.name);
        // Stops a repeated press of a held key here, so Escape held down does not press the back
        // button again and the recording gets one event.
        if (Keyboard::getKey(e.name)) return;
        Keyboard::press(e.name);
        if (e.name == "Escape" || e.name == "AC Back") {
            Log::info("input: back button");
            Input::pressBack();
        }
        break;
    case Type::KeyUp:
        // Releases are not held back during a demonstration, so a key held since before it began
        // can still be let go.
        if (!Keyboard::getKey(e.name)) return;
        Keyboard::release(e.name);
        break;
    case Type::Button:
        if (e.down && holdBack()) return;
        // As with keys, the menus hear the press before the check for a changed state.
        if (e.down) MenuInput::fromButton(e.name);
        if (Gamepad::getButton(e.name) == e.down) return;
        Gamepad::setButton(e.name, e.down);
        break;
    case Type::Axis:
        if (Gamepad::axis(e.name) == e.value) return;
        Gamepad::setAxis(e.name, e.value);
        break;
    default:
        return; // the pointer's own, fed through apply
    }
    if (!recordingOn_) return;
    InputScript::Event noted = e;
    // The recording takes this run's time, not the event's own: one due at 1.25 but played in the
    // frame at 1.26 is noted at 1.26.
    noted.t = scriptTime();
    recording_.events.push_back(noted);
}

void InputSystem::flushRecordedMove() {
    if (!pointerKnown_) return;
    const Vec2 p = Input::mousePosition();
    // A press or release also sets lastRecorded_, so no extra move follows it when the pointer
    // stays there.
    if (lastRecorded_ && *lastRecorded_ == p) return;
    recording_.events.push_back(
        InputScript::Event::pointer(scriptTime(), InputScript::Type::Move, p, InputScript::Space::Screen));
    lastRecorded_ = p;
}

void InputSystem::playDue() {
    const double now = scriptTime() + 1e-6; // an event stamped with this frame's time is due in it
    // Plays each event that has come due, in file order, so a long frame catches up on several at
    // once. The loop stops at the first later event, which relies on times never decreasing.
    while (next_ < script_.events.size() && script_.events[next_].t <= now) {
        const InputScript::Event& e = script_.events[next_];
        if (e.type == InputScript::Type::KeyDown || e.type == InputScript::Type::KeyUp ||
            e.type == InputScript::Type::Button || e.type == InputScript::Type::Axis) {
            // Counts as played even if feed drops it for changing nothing.
            feed(e);
            ++played_;
            ++next_;
            continue;
        }
        if (e.type == InputScript::Type::Back || e.type == InputScript::Type::Wheel) {
            if (e.type == InputScript::Type::Back) {
                if (!holdBack()) Input::pressBack();
            } else if (!driving_) {
                Input::scroll({0, e.notches});
            }
            ++played_;
            ++next_;
            continue;
        }
        Vec2 screen = e.position;
        if (e.space == InputScript::Space::World) {
            // Looked up for each event, since the camera's position when the event is due decides
            // the pixel.
            Camera* cam = Camera::main();
            if (!cam) {
                Log::error("input script ", scriptName_, ": event ", next_,
                           ": in world space, but the scene has no camera; skipped");
                // Must step past the event before continuing, or the loop would never end; played_
                // is left alone, so the report shows fewer events than the script holds.
                ++next_;
                continue;
            }
            screen = cam->worldToScreenPoint(e.position);
        }
        // Counts as the player's own, so a demonstration holds back the replayed script's pointer
        // as well.
        apply(e.type, screen);
        ++played_;
        ++next_;
    }
}

void InputSystem::inject(const SDL_Event& e) { injected_.push_back(e); }

// Injected events come out first, in the order they were added; without window events the poll
// ends once that queue is empty.
bool InputSystem::nextEvent(SDL_Event& e) {
    if (!injected_.empty()) {
        e = injected_.front();
        injected_.erase(injected_.begin());
        return true;
    }
    return windowEvents_ && SDL_PollEvent(&e) != 0;
}

void InputSystem::driveDue() {
    // With a start of 10, an event at 1.25 is due once the unscaled clock reaches 11.25.
    const double now = Time::clock().unscaledTime - drivenStart_ + 1e-6;
    while (drivenNext_ < driven_.events.size() && driven_.events[drivenNext_].t <= now) {
        // The index moves on at once, so both skips below can simply continue; the error message
        // subtracts one to name the right event.
        const InputScript::Event& e = driven_.events[drivenNext_++];
        if (e.type != InputScript::Type::Down && e.type != InputScript::Type::Move && e.type != InputScript::Type::Up)
            continue; // a demonstration moves the pointer only
        Vec2 screen = e.position;
        if (e.space == InputScript::Space::World) {
            Camera* cam = Camera::main();
            if (!cam) {
                Log::error("input script ", drivenName_, ": event ", drivenNext_ - 1,
                           ": in world space, but the scene has no camera; skipped");
                continue;
            }
            screen = cam->worldToScreenPoint(e.position);
        }
        apply(e.type, screen, false);
    }
}

void InputSystem::pollWindow() {
    auto toPixels = [this](Uint32 windowId, float x, float y) {
        // Window coordinates differ from drawable pixels on high-density screens.
        int w = 0, h = 0;
        if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
        // An 800-wide window drawn at 1600 pixels gives a factor of 2, so x = 100 becomes 200. If
        // the window is not found, its size stays 0 and coordinates pass unscaled.
        const float sx = w > 0 ? static_cast<float>(engine_.screenWidth()) / static_cast<float>(w) : 1.0f;
        const float sy = h > 0 ? static_cast<float>(engine_.screenHeight()) / static_cast<float>(h) : 1.0f;
        return Vec2{x * sx, y * sy};
    };
    const Vec2 screen{static_cast<float>(engine_.screenWidth()), static_cast<float>(engine_.screenHeight())};
    SDL_Event e;
    while (nextEvent(e)) {
        switch (e.type) {
        case SDL_QUIT:
            engine_.quit(0);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                apply(InputScript::Type::Down,
                      toPixels(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                apply(InputScript::Type::Up,
                      toPixels(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            pointerInside_ = true;
            apply(InputScript::Type::Move,
                  toPixels(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
            if (holdBack()) break;
            // SDL gives finger positions as fractions of the window, so 0.5 across a 1600-pixel
            // screen is 800.
            Input::fingerDown(e.tfinger.fingerId, {e.tfinger.x * screen.x, e.tfinger.y * screen.y});
            break;
        case SDL_FINGERMOTION:
            Input::fingerMove(e.tfinger.fingerId, {e.tfinger.x * screen.x, e.tfinger.y * screen.y});
            break;
        case SDL_FINGERUP:
            Input::fingerUp(e.tfinger.fingerId, {e.tfinger.x * screen.x, e.tfinger.y * screen.y});
            break;
        case SDL_MOUSEWHEEL: {
            // SDL reports reversed values when the system's scroll direction is flipped; the sign
            // undoes that.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::scroll({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            InputScript::Event key;
            key.type = e.type == SDL_KEYDOWN ? InputScript::Type::KeyDown : InputScript::Type::KeyUp;
            key.name = SDL_GetKeyName(e.key.keysym.sym);
            // A key SDL has no name for cannot be written to a script either.
            if (key.name.empty()) break;
            // The menus take a held arrow's repeats; the aim and a recording take the key once.
            if (e.key.repeat) {
                if (e.type == SDL_KEYDOWN) MenuInput::fromKey(key.name, true);
                break;
            }
            feed(key);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            if (auto pad = GamepadSource::control(e, scriptTime())) feed(*pad);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // Null in a headless run, where an injected device event then does nothing.
            if (pads_)
                for (const InputScript::Event& pad : pads_->translate(e, scriptTime()))
                    feed(pad);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                Input::setFocus(false);
                engine_.broadcastFocus(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Input::setFocus(true);
                engine_.broadcastFocus(true);
                break;
            case SDL_WINDOWEVENT_LEAVE:
                // From here pointerEvents finds nothing under the mouse: the hovered object gets
                // Exit, but a pressed one keeps getting Drag.
                pointerInside_ = false;
                break;
            case SDL_WINDOWEVENT_ENTER:
                pointerInside_ = true;
                break;
            default:
                break;
            }
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            engine_.broadcastPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine_.broadcastPause(false);
            break;
        default:
            break;
        }
    }
}

void InputSystem::pointerEvents() {
    if (!pointerKnown_) return;
    Camera* cam = Camera::main();
    SceneObject* hit = nullptr;
    if (cam && pointerInside_) hit = engine_.pick(cam->screenToWorldPoint(Input::mousePosition()));
    const Handle<SceneObject> under = hit ? Handle<SceneObject>(*hit) : Handle<SceneObject>();
    if (under.get() != hovered_.get()) {
        const Handle<SceneObject> left = hovered_;
        // Stored before the hooks run, so that a change a hook causes, such as a scene unloading,
        // is not overwritten afterwards.
        hovered_ = under;
        send(left, MouseHook::Exit);
        send(under, MouseHook::Enter);
    }
    if (Input::getMouseButtonDown()) {
        // Drag and Up go to this object wherever the pointer moves later; a press on empty space
        // leaves it empty and both go nowhere.
        pressed_ = under;
        send(under, MouseHook::Down);
    } else if (Input::getMouseButton()) {
        send(pressed_, MouseHook::Drag);
    }
    // Not part of the chain above, so a press and its release in one frame can both be delivered.
    if (Input::getMouseButtonUp()) {
        const Handle<SceneObject> target = pressed_;
        pressed_.reset();
        send(target, MouseHook::Up);
    }
}

void InputSystem::report(nlohmann::json& r) const {
    if (!scriptName_.empty()) r["input"] = {{"script", scriptName_}, {"played", played_}};
}

void InputSystem::shutdown() {
    if (!recordingOn_ || recordFile_.empty()) return;
    // A run that ends with the pointer down gets a closing release, so the file's last press is
    // not left open.
    if (recordedHeld_)
        recording_.events.push_back(InputScript::Event::pointer(scriptTime(), InputScript::Type::Up, *lastRecorded_,
                                                                InputScript::Space::Screen));
    if (recording_.save(recordFile_))
        Log::info("input: ", recording_.events.size(), " events recorded to ", recordFile_.string());
}

} // namespace bq
