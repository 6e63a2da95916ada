/*
 * Checks how scripted key and gamepad input is parsed, written back, played and recorded, and how
 * SDL pad events become the same kind of event. JSON text goes through InputScript::parse,
 * InputSystem::play delivers each event in the frame its time falls in, and the result is read
 * through the static queries of Keyboard, Gamepad and Input. A recording must be accepted by parse
 * again, so the recorder and the parser have to agree on what a legal sequence is. The last test
 * runs without an engine and applies the translated events to Gamepad itself.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "platform/input/Gamepad.hpp"
#include "platform/input/GamepadSource.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/input/Keyboard.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// The second argument is the name that errors quote, which is why the fault test looks for
// keys.json in every message.
InputScript script(const std::string& json) { return InputScript::parse(nlohmann::json::parse(json), "keys.json"); }

} // namespace

TEST(KeyPadScript, MalformedKeyAndGamepadEventsNameTheFileTheEventAndTheFault) {
    // This event and the next are valid alone. Each is used twice in a row below, so the fault
    // lies in the sequence: event 0 presses, and event 1, pressing again, is the one named.
    const std::string left = R"({"t": 0, "type": "keydown", "key": "Left"})";
    const std::string a = R"({"t": 0, "type": "button", "button": "a", "down": true})";
    struct Case {
        std::string events, message;
    } cases[] = {
        {R"({"t": 0, "type": "keydown"})", "event 0: missing \"key\""},
        {R"({"t": 0, "type": "keyup", "key": 37})", "event 0: \"key\" must be a string, got 37"},
        {R"({"t": 0, "type": "keydown", "key": "Sideways"})", "event 0: \"key\" \"Sideways\" is no key SDL knows"},
        {R"({"t": 0, "type": "keydown", "key": "left"})", "event 0: \"key\" \"left\" is spelt \"Left\""},
        {left + ", " + left, "event 1: \"keydown\" while \"Left\" is already down"},
        {R"({"t": 0, "type": "keyup", "key": "Space"})", "event 0: \"keyup\" while \"Space\" is not down"},
        {R"({"t": 0, "type": "button", "button": "z", "down": true})",
         "event 0: \"button\" \"z\" is no gamepad button"},
        {R"({"t": 0, "type": "button", "button": "a"})", "event 0: missing \"down\""},
        {R"({"t": 0, "type": "button", "button": "a", "down": 1})", "event 0: \"down\" must be true or false, got 1"},
        {a + ", " + a, "event 1: \"a\" is already down"},
        {R"({"t": 0, "type": "button", "button": "b", "down": false})", "event 0: \"b\" is already up"},
        {R"({"t": 0, "type": "axis", "axis": "sideways", "value": 0})",
         "event 0: \"axis\" \"sideways\" is no gamepad axis"},
        {R"({"t": 0, "type": "axis", "axis": "leftx"})", "event 0: missing \"value\""},
        {R"({"t": 0, "type": "axis", "axis": "leftx", "value": 1.5})",
         "event 0: \"value\" must be from -1 to 1, got 1.5"},
        {R"({"t": 0, "type": "axis", "value": 0.5})", "event 0: missing \"axis\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        try {
            (void)script("{\"events\": [" + c.events + "]}");
            // Reached only when parse throws nothing; without it, a malformed event that was
            // accepted would pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            // Both checks search for a part of the text, so the wording around the file name and
            // the fault can change without breaking them.
            EXPECT_NE(std::string(e.what()).find("input script keys.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(KeyPadScript, EveryTypeSurvivesAWriteAndARead) {
    // The two Left Shift events share t 0.5, so equal times are legal and the list order decides
    // which comes first.
    const InputScript s = script(R"({"events": [
        {"t": 0.1, "type": "down", "x": 1, "y": 2, "space": "world"},
        {"t": 0.2, "type": "up", "x": 1, "y": 2, "space": "world"},
        {"t": 0.3, "type": "back"},
        {"t": 0.4, "type": "wheel", "notches": -2},
        {"t": 0.5, "type": "keydown", "key": "Left Shift"},
        {"t": 0.5, "type": "keyup", "key": "Left Shift"},
        {"t": 0.6, "type": "button", "button": "leftshoulder", "down": true},
        {"t": 0.7, "type": "button", "button": "leftshoulder", "down": false},
        {"t": 0.8, "type": "axis", "axis": "righty", "value": -0.5}]})");
    ASSERT_EQ(s.events.size(), 9u);
    EXPECT_EQ(s.events[4].name, "Left Shift");
    EXPECT_TRUE(s.events[6].down);
    // -0.5 has an exact binary form, so no tolerance is needed.
    EXPECT_EQ(s.events[8].value, -0.5f);
    EXPECT_EQ(InputScript::parse(s.toJson(), "again").events, s.events);
}

TEST(KeyPadScript, PlayedKeysAndButtonsReachTheGameInTheirFramesAndAreRecordedAsPlayed) {
    test::TestEngine t({"InputSystem"});
    InputSystem& input = *t.engine().system<InputSystem>();
    // Recording starts before play so that the first events are caught too.
    input.record();
    input.play(script(R"({"events": [
        {"t": 0.1, "type": "keydown", "key": "Right"},
        {"t": 0.1, "type": "axis", "axis": "leftx", "value": -0.6},
        {"t": 0.2, "type": "keyup", "key": "Right"},
        {"t": 0.2, "type": "button", "button": "a", "down": true},
        {"t": 0.3, "type": "button", "button": "a", "down": false},
        {"t": 0.3, "type": "keydown", "key": "Escape"}]})"),
               "keys.json");
    // 1/60 s a frame: 0.1 s is frame 6.
    t.frames(6);
    EXPECT_TRUE(Keyboard::getKeyDown("Right"));
    EXPECT_TRUE(Keyboard::getKey("Right"));
    EXPECT_FLOAT_EQ(Gamepad::axis("leftx"), -0.6f);
    t.frames(1);
    EXPECT_FALSE(Keyboard::getKeyDown("Right")) << "down only in the frame it went down";
    EXPECT_TRUE(Keyboard::getKey("Right"));
    // 6 + 1 + 5 frames make 12, which is 0.2 s: the release of Right and the press of the button
    // fall in the same frame.
    t.frames(5);
    EXPECT_TRUE(Keyboard::getKeyUp("Right"));
    EXPECT_FALSE(Keyboard::getKey("Right"));
    EXPECT_TRUE(Gamepad::getButtonDown("a"));
    // Six more frames make 18, or 0.3 s, where the button goes up and Escape goes down.
    t.frames(6);
    EXPECT_TRUE(Gamepad::getButtonUp("a"));
    EXPECT_TRUE(Input::backButtonDown()) << "Escape is the back button";

    const auto& recorded = input.recording().events;
    ASSERT_EQ(recorded.size(), 6u);
    // Events with the same time keep the script's order, so leftx comes after the first Right
    // although both are at 0.1 s.
    const char* names[] = {"Right", "leftx", "Right", "a", "a", "Escape"};
    for (std::size_t i = 0; i < recorded.size(); ++i)
        EXPECT_EQ(recorded[i].name, names[i]);
    EXPECT_EQ(recorded[1].value, -0.6f);
    // Events are delivered frame by frame, so the recorded time may differ from the scripted 0.2 s
    // by up to one frame.
    EXPECT_NEAR(recorded[3].t, 0.2, 1.0 / 60);
    EXPECT_NO_THROW((void)InputScript::parse(input.recording().toJson(), "recorded"));
}

TEST(KeyPadScript, AFedEventThatChangesNothingIsNotRecorded) {
    test::TestEngine t({"InputSystem"});
    InputSystem& input = *t.engine().system<InputSystem>();
    input.record();
    t.frames(1);
    InputScript::Event down;
    down.type = InputScript::Type::KeyDown;
    down.name = "Up";
    input.feed(down);
    input.feed(down); // the window's key repeat, or a second keyboard
    // No value is set, so the event carries the default. The count of one below means that this is
    // no change for an axis that has not moved.
    InputScript::Event centred;
    centred.type = InputScript::Type::Axis;
    centred.name = "lefty";
    input.feed(centred);
    EXPECT_EQ(input.recording().events.size(), 1u);
    // parse refuses a press of a key that is already down, so a recorded repeat would make the
    // recording unreadable.
    EXPECT_NO_THROW((void)InputScript::parse(input.recording().toJson(), "recorded"));
}

// SDL's own virtual gamepad, plugged in and out, reads through its game-controller mapping.
TEST(GamepadSource, AVirtualPadIsOpenedOnPlugInAndNamesItsButtonsAndAxesAsSdlDoes) {
    // Input state is reached through static calls and outlives a test, hence a reset at both ends.
    Input::reset();
    GamepadSource source;
    ASSERT_TRUE(source.started()) << SDL_GetError();
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    std::vector<InputScript::Event> seen;
    auto pump = [&] {
        // SDL applies values set on a virtual joystick at the next update, so the update has to
        // come before the queue is drained.
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            for (const InputScript::Event& ev : source.translate(e, 1.5)) {
                seen.push_back(ev);
                if (ev.type == InputScript::Type::Button) Gamepad::setButton(ev.name, ev.down);
                if (ev.type == InputScript::Type::Axis) Gamepad::setAxis(ev.name, ev.value);
            }
    };
    pump();
    ASSERT_EQ(source.padCount(), 1);
    // A device index can shift as pads come and go, while an instance id stays with its pad. SDL
    // finds only opened joysticks by id, so a non-null result also shows that the source opened
    // this one.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    pump();
    EXPECT_TRUE(Gamepad::getButton("a"));
    EXPECT_FLOAT_EQ(Gamepad::axis("leftx"), -1.0f);
    ASSERT_FALSE(seen.empty());
    // translate stamps its events with the time passed to it, here the 1.5 given in pump.
    EXPECT_EQ(seen.front().t, 1.5);

    SDL_JoystickDetachVirtual(device);
    // Only pump writes to Gamepad here, so the release and the centred axis checked below must
    // come from events that translate returns.
    pump();
    EXPECT_EQ(source.padCount(), 0);
    EXPECT_FALSE(Gamepad::getButton("a")) << "an unplugged pad lets go";
    EXPECT_EQ(Gamepad::axis("leftx"), 0.0f);
    Input::reset();
}

} // namespace bq
