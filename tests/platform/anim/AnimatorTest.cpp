/*
 * Tests the Animator against small JSON machines written to disk by the tests themselves. Rig
 * starts an engine with only the animation system, attaches an Animator to a named object and
 * gives it a controller file. The tests then set parameters, run a fixed number of frames at 1/60
 * s and read the result from the state info, the transforms or the log. Expected values follow
 * from the keys and durations in the JSON, so changing a clip means recomputing them.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "support/TestEngine.hpp"
#include "tests/platform/anim/AnimFixtures.hpp"

namespace bq {

// Receives animation events by name, as game components do.
class EventProbe : public Component {
public:
    // Counts calls, so a test can tell one pass of a looping clip from two.
    int pings = 0;
    std::vector<std::string> names;
    void Ping() { ++pings; }
    void Named(std::string n) { names.push_back(std::move(n)); }
    // Turns off its own object, and with it the Animator that is delivering the event at that
    // moment.
    void Hide() { gameObject().setActive(false); }
};
// Events carry a method's name as text, so a method is reachable only if it is registered here
// under that name.
BQ_COMPONENT(EventProbe) {
    type.method("Ping", &EventProbe::Ping).method("Named", &EventProbe::Named).method("Hide", &EventProbe::Hide);
}

namespace {

// Idle <-> jump on a bool, Idle <-> fast on a float, hurt from any state on a trigger, back by exit time.
const char* kMachine = R"({
  "parameters": [
    {"name": "jump", "type": "bool"},
    {"name": "hurt", "type": "trigger"},
    {"name": "speed", "type": "float"}
  ],
  "layers": [{
    "defaultState": "Idle",
    "anyState": [{"to": "hurt", "conditions": [{"parameter": "hurt", "mode": "true"}]}],
    "states": [
      {"name": "Idle", "clip": {"duration": 1, "loop": true},
       "transitions": [{"to": "jump", "conditions": [{"parameter": "jump", "mode": "true"}]},
                       {"to": "fast", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 5}]}]},
      {"name": "jump", "clip": {"duration": 0.5, "loop": true},
       "transitions": [{"to": "Idle", "conditions": [{"parameter": "jump", "mode": "false"}]}]},
      {"name": "fast",
       "transitions": [{"to": "Idle", "conditions": [{"parameter": "speed", "mode": "less", "threshold": 5}]}]},
      {"name": "hurt", "clip": {"duration": 0.5}, "transitions": [{"to": "Idle", "exitTime": 1}]}
    ]}]
})";

// One looping second that slides the object from x 0 to 10.
const char* kSlide = R"({"layers": [{"states": [{"name": "Slide", "clip": {"duration": 1, "loop": true,
  "tracks": [{"property": "position.x", "keys": [[0, 0], [1, 10]]}]}}]}]})";

struct Rig {
    test::TestEngine t{{"AnimSystem"}};
    // Writes the text to <object>.json in the rig's data folder and loads it before any frame
    // runs. Two machines in one rig need different object names, or the second would overwrite the
    // file of the first.
    Animator* make(const char* text, const std::string& object = "ball") {
        SceneObject& o = t.make(object);
        auto& a = o.addComponent<Animator>();
        a.setController(test::writeAsset(t.dataDir(), object + ".json", text).string());
        return &a;
    }
    // Name of the current state in layer 0; empty if the machine failed to load.
    static std::string state(const Animator& a) { return a.getCurrentAnimatorStateInfo(0).name; }
};

} // namespace

TEST(Animator, BoolFloatAndTriggerTransitions) {
    Rig r;
    Animator* a = r.make(kMachine);
    r.t.frames(1);
    EXPECT_EQ(Rig::state(*a), "Idle");

    a->setBool("jump", true);
    r.t.frames(1);
    EXPECT_EQ(Rig::state(*a), "jump") << "a parameter set this frame moves the machine this frame";
    a->setBool("jump", false);
    r.t.frames(1);
    EXPECT_EQ(Rig::state(*a), "Idle");

    // 6 passes the "greater than 5" test to enter fast, and 4 below passes "less than 5" to leave
    // it.
    a->setFloat("speed", 6);
    r.t.frames(1);
    EXPECT_EQ(Rig::state(*a), "fast");
    a->setFloat("speed", 4);
    r.t.frames(1);
    EXPECT_EQ(Rig::state(*a), "Idle");

    a->setTrigger("hurt");
    // Set and reset with no frame between them, so the machine never gets to see the trigger.
    a->resetTrigger("hurt");
    r.t.frames(2);
    EXPECT_EQ(Rig::state(*a), "Idle") << "a reset trigger never fires";

    a->setTrigger("hurt");
    r.t.frames(1);
    EXPECT_EQ(Rig::state(*a), "hurt");
    // hurt has no condition on its way out, only exitTime 1, so 0.6 s is enough to finish its 0.5
    // s clip.
    r.t.seconds(0.6f);
    EXPECT_EQ(Rig::state(*a), "Idle");
    r.t.seconds(1.0f);
    EXPECT_EQ(Rig::state(*a), "Idle") << "the trigger was spent by the transition that used it";
}

TEST(Animator, AnyStateLeavesEveryStateButDoesNotRestartItself) {
    Rig r;
    Animator* a = r.make(kMachine);
    a->setBool("jump", true);
    r.t.frames(2);
    ASSERT_EQ(Rig::state(*a), "jump");
    a->setTrigger("hurt");
    r.t.frames(6);
    EXPECT_EQ(Rig::state(*a), "hurt");
    a->setTrigger("hurt"); // while already hurt: not taken, so it stays set
    r.t.frames(6);
    const AnimatorStateInfo info = a->getCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.isName("hurt"));
    // 12 frames are 0.2 s, or 0.4 of the 0.5 s clip. A restart at the second trigger would read
    // about 0.2. The tolerance leaves room for the frame in which the state was entered.
    EXPECT_NEAR(info.normalizedTime, 12.0f / 60 / 0.5f, 0.05f) << "the state kept playing";
    // Back in Idle the pending trigger fires again; then "jump" (still true) follows after it.
    r.t.seconds(0.4f);
    // 0.2 s and 0.4 s are past the 0.5 s clip, so this is a second run of hurt, started by the
    // pending trigger.
    EXPECT_EQ(Rig::state(*a), "hurt");
    // Long enough to end that second run. The trigger is now spent and the bool still holds, so
    // the machine settles in jump.
    r.t.seconds(0.6f);
    EXPECT_EQ(Rig::state(*a), "jump");
}

TEST(Animator, ExitTimeHoldsUntilTheStateHasPlayedThrough) {
    Rig r;
    Animator* a = r.make(kMachine);
    a->setTrigger("hurt");
    r.t.frames(1);
    r.t.seconds(0.4f);
    const AnimatorStateInfo info = a->getCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.isName("hurt"));
    EXPECT_FALSE(info.isName("Idle"));
    // 0.4 s of a 0.5 s clip is 0.8, short of the exit time of 1.
    EXPECT_NEAR(info.normalizedTime, 0.8f, 0.05f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    // Brings the total to about 0.55 s, just past the end of the clip.
    r.t.seconds(0.15f);
    EXPECT_EQ(Rig::state(*a), "Idle");
}

TEST(Animator, StateInfoFollowsSpeedAndUnknownLayersReadEmpty) {
    Rig r;
    Animator* a = r.make(kMachine);
    a->speed = 2;
    a->setBool("jump", true);
    r.t.frames(1);
    r.t.frames(15); // 0.25 s at double speed: half of the 0.5 s clip
    AnimatorStateInfo info = a->getCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.isName("jump"));
    // The length is given in played time: 0.5 s of clip at speed 2 lasts 0.25 s.
    EXPECT_FLOAT_EQ(info.length, 0.25f);
    // 15 frames are 0.25 s, which at speed 2 is 0.5 s of clip time: one whole pass.
    EXPECT_NEAR(info.normalizedTime, 1.0f, 0.05f);
    EXPECT_TRUE(info.loop);
    // The machine has a single layer, so index 3 is out of range. The answer is an empty info that
    // matches no name, not even the empty one.
    info = a->getCurrentAnimatorStateInfo(3);
    EXPECT_TRUE(info.name.empty());
    EXPECT_FALSE(info.isName(""));
}

TEST(Animator, PlayJumpsToAStateAndAnUnknownOneChangesNothing) {
    Rig r;
    Animator* a = r.make(kMachine);
    // Takes effect within the call; no frame has run when the state is read.
    a->play("fast");
    EXPECT_EQ(Rig::state(*a), "fast");
    test::LogCapture log;
    a->play("flying");
    EXPECT_EQ(Rig::state(*a), "fast");
    EXPECT_TRUE(log.contains("no state \"flying\"")) << "the error names the state";
    EXPECT_TRUE(log.contains("\"ball\"")) << "and the object";
    a->setBool("nope", true);
    // The same call twice, to show that the second one adds no further warning.
    a->setBool("nope", true);
    EXPECT_EQ(log.count(LogLevel::Warning), 1) << "an unknown parameter is reported once, not every frame";
}

TEST(Animator, DisabledMachineIsFrozenAndRestartsWhenEnabled) {
    Rig r;
    Animator* slide = r.make(kSlide, "slider");
    Animator* machine = r.make(kMachine);
    r.t.frames(12);
    const float x = slide->transform().localPosition().x;
    // About 0.2 s at 10 units a second gives x near 2. It must be well above one frame's step so
    // that the restart below can be told from a resume.
    ASSERT_GT(x, 1.5f);
    slide->setEnabled(false);
    machine->setEnabled(false);
    // Set while disabled, and expected to be lost when the machine is enabled again.
    machine->setBool("jump", true);
    r.t.frames(30);
    EXPECT_FLOAT_EQ(slide->transform().localPosition().x, x);
    EXPECT_EQ(Rig::state(*machine), "Idle");

    slide->setEnabled(true);
    machine->setEnabled(true);
    r.t.frames(1);
    // One frame from the start of the clip is 10 / 60, about 0.17; carrying on from where it
    // stopped would give more than 2.
    EXPECT_NEAR(slide->transform().localPosition().x, 10.0f / 60, 1e-3f) << "started over";
    EXPECT_EQ(Rig::state(*machine), "Idle") << "parameters start over too";
}

TEST(Animator, TimeScaleZeroFreezesScaledMachinesOnly) {
    Rig r;
    Animator* game = r.make(kSlide, "game");
    Animator* menu = r.make(kSlide, "menu");
    menu->updateMode = AnimUpdateMode::UnscaledTime;
    r.t.frames(6);
    Time::setTimeScale(0);
    const float gameX = game->transform().localPosition().x;
    const float menuX = menu->transform().localPosition().x;
    r.t.frames(20);
    EXPECT_FLOAT_EQ(game->transform().localPosition().x, gameX);
    // 20 unscaled frames add 20 * 10 / 60, about 3.3. Starting near 1 after the first 6 frames, x
    // stays below 10, so the loop does not wrap and the sum holds.
    EXPECT_NEAR(menu->transform().localPosition().x, menuX + 20 * 10.0f / 60, 1e-3f);
    // The time scale is set by a static call and not through the rig, so it is put back for the
    // tests that follow.
    Time::setTimeScale(1);
}

TEST(Animator, KeysMoveAChildByPathAndFadeItsSprite) {
    Rig r;
    SceneObject& bird = r.t.make("bird");
    SceneObject& wing = r.t.make("wing", &bird);
    SceneObject& left = r.t.make("left", &wing);
    SceneObject& glow = r.t.make("glow", &bird);
    auto& sprite = left.addComponent<test::FakeSprite>();
    auto& a = bird.addComponent<Animator>();
    // Paths run from the Animator's object down through its children by name. Keys are written
    // both as [time, value] pairs and as objects with t and v, and both forms must load.
    a.setController(test::writeAsset(r.t.dataDir(), "bird.json", R"({"layers": [{"states": [{"name": "Flap",
      "clip": {"duration": 1, "tracks": [
        {"path": "wing/left", "property": "position.x", "keys": [[0, 0], [1, 2]]},
        {"path": "wing/left", "property": "scale.y", "keys": [{"t": 0, "v": 1}, {"t": 0.5, "v": 3}]},
        {"path": "wing/left", "property": "rotation", "interpolation": "step", "keys": [[0, 0], [0.5, 90]]},
        {"path": "wing/left", "property": "alpha", "keys": [[0, 1], [1, 0]]},
        {"path": "glow", "property": "active", "keys": [[0, true], [0.5, false]]}
      ]}}]}]})")
                        .string());
    // At frame 15 (0.25 s) x is 0.25 * 2 = 0.5, scale y is halfway from 1 to 3, and the stepped
    // rotation is still 0. At frame 36 (0.6 s) the keys at 0.5 s have been passed, so scale and
    // rotation hold their last values and the glow is off.
    struct Expect {
        int frames;
        float x, scaleY, rotation, alpha;
        bool glowActive;
    };
    // Cumulative frames at 1/60 s; after its end a one-shot clip holds its last values.
    const Expect table[] = {
        {15, 0.5f, 2.0f, 0, 0.75f, true},
        {36, 1.2f, 3.0f, 90, 0.4f, false},
        {90, 2.0f, 3.0f, 90, 0.0f, false},
    };
    int done = 0;
    for (const Expect& e : table) {
        // The table counts from the start, so only the difference is run: 15, then 21, then 54
        // frames.
        r.t.frames(e.frames - done);
        done = e.frames;
        SCOPED_TRACE(e.frames);
        EXPECT_NEAR(left.transform().localPosition().x, e.x, 1e-3f);
        EXPECT_NEAR(left.transform().localScale().y, e.scaleY, 1e-3f);
        EXPECT_FLOAT_EQ(left.transform().localEulerAngles().z, e.rotation);
        EXPECT_NEAR(sprite.alpha(), e.alpha, 1e-3f);
        EXPECT_EQ(glow.activeSelf(), e.glowActive);
    }
}

TEST(Animator, TransitionDurationCrossfadesBetweenStates) {
    Rig r;
    // A holds x at 0 and B holds it at 10, so during the 0.5 s blend x shows directly how far the
    // fade has come.
    Animator* a = r.make(R"({"parameters": [{"name": "go", "type": "bool"}], "layers": [{"states": [
      {"name": "A", "clip": {"duration": 1, "tracks": [{"property": "position.x", "keys": [[0, 0]]}]},
       "transitions": [{"to": "B", "duration": 0.5, "conditions": [{"parameter": "go", "mode": "true"}]}]},
      {"name": "B", "clip": {"duration": 1, "tracks": [{"property": "position.x", "keys": [[0, 10]]}]}}]}]})");
    r.t.frames(1);
    a->setBool("go", true);
    r.t.frames(1);
    EXPECT_EQ(Rig::state(*a), "B") << "the current state is the destination at once";
    EXPECT_TRUE(a->isInTransition(0));
    r.t.frames(15);
    // 15 frames are 0.25 s, half of the blend. One frame moves x by about 0.33, so the tolerance
    // allows one frame either way.
    EXPECT_NEAR(a->transform().localPosition().x, 5.0f, 0.4f);
    r.t.frames(30);
    EXPECT_FALSE(a->isInTransition(0));
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 10.0f);
}

TEST(Animator, EventsCallMethodsByNameOnTheObjectsComponents) {
    Rig r;
    SceneObject& o = r.t.make("toast");
    auto& probe = o.addComponent<EventProbe>();
    auto& a = o.addComponent<Animator>();
    a.setController(test::writeAsset(r.t.dataDir(), "toast.json", R"({"layers": [{"states": [{"name": "Show",
      "clip": {"duration": 1, "loop": true, "events": [
        {"time": 0, "function": "Ping"}, {"time": 0.5, "function": "Named", "arg": "half"},
        {"time": 0.75, "function": "Nobody"}]}}]}]})")
                        .string());
    test::LogCapture log;
    // 1.6 s covers one full loop and part of the next: Ping falls at 0 and 1 s, Named at 0.5 and
    // 1.5 s, and the unknown function at 0.75 s.
    r.t.seconds(1.6f);
    EXPECT_EQ(probe.pings, 2) << "at 0 and again at 1 s";
    EXPECT_EQ(probe.names, (std::vector<std::string>{"half", "half"}));
    EXPECT_TRUE(log.contains("\"Nobody\"")) << "an event without a receiver is reported";
}

TEST(Animator, AnEventThatHidesItsObjectStopsTheMachine) {
    Rig r;
    SceneObject& o = r.t.make("panel");
    o.addComponent<EventProbe>();
    auto& a = o.addComponent<Animator>();
    a.setController(test::writeAsset(r.t.dataDir(), "panel.json", R"({"layers": [{"states": [{"name": "Show",
      "clip": {"duration": 0.5, "tracks": [{"property": "scale.x", "keys": [[0, 0], [0.5, 1]]}],
               "events": [{"time": 0.5, "function": "Hide"}]}}]}]})")
                        .string());
    // Runs on for half a second after the event, so the machine also has frames in which it must
    // stay stopped.
    r.t.seconds(1.0f);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_FALSE(a.isActiveAndEnabled());
}

TEST(Animator, DamagedAssetIsReportedWithItsPlaceAndLeavesTheMachineIdle) {
    // One broken file with the position and the words that its error must contain.
    struct Case {
        const char* text;
        const char* place; // file:line:column
        const char* what;
    };
    const Case cases[] = {
        {"{\n  \"layers\": [\n    {,\n", "bad.json:3:6", "not valid JSON"},
        {"{\"layers\": [{\"states\": [\n  {\"name\": \"Idle\",\n   \"transitions\": [{\"to\": \"jmp\", \"exitTime\": "
         "1}]}]}]}",
         "bad.json:3:27", "no state named \"jmp\""},
        {"{\"parameters\": [],\n \"layers\": [{\"states\": [{\"name\": \"A\", \"transitions\": [\n"
         "   {\"to\": \"A\", \"conditions\": [{\"parameter\": \"jumpp\", \"mode\": \"true\"}]}]}]}]}",
         "bad.json:3:45", "no parameter named \"jumpp\""},
        {"{\"layers\": [{\"states\": [{\"name\": \"A\", \"clip\": {\"duration\": 1,\n"
         "  \"tracks\": [{\"property\": \"alpah\", \"keys\": [[0, 1]]}]}}]}]}",
         "bad.json:2:27", "unknown property \"alpah\""},
        {"{\"layers\": [{\"states\": [{\"name\": \"A\", \"clip\": {\"duration\": 1,\n"
         "  \"tracks\": [{\"property\": \"alpha\", \"keys\": [[0.5, 1], [0.2, 0]]}]}}]}]}",
         "bad.json:2:55", "must not go backwards"},
        {"{\"parameters\": [{\"name\": \"b\", \"type\": \"bool\"}],\n \"layers\": [{\"states\": [{\"name\": \"A\",\n"
         "  \"transitions\": [{\"to\": \"A\", \"conditions\": [{\"parameter\": \"b\", \"mode\": \"greater\"}]}]}]}]}",
         "bad.json:3:73", "tested with \"true\" or \"false\""},
        {"{\"parameters\": []}", "bad.json:1:1", "\"layers\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        test::LogCapture log;
        // The object's name also names the file, which is why the places above begin with
        // bad.json.
        Animator* a = r.make(c.text, "bad");
        r.t.frames(3);
        // Three frames but one error: the load is not tried and reported again in each frame. It
        // stops the case on a mismatch, because front() below needs a captured line.
        ASSERT_EQ(log.count(LogLevel::Error), 1);
        const std::string line = log.lines().front().second;
        EXPECT_NE(line.find(c.place), std::string::npos) << line;
        EXPECT_NE(line.find(c.what), std::string::npos) << line;
        EXPECT_NE(line.find("Animator on \"bad\""), std::string::npos) << line;
        EXPECT_TRUE(Rig::state(*a).empty());
        a->setBool("b", true); // an idle machine takes calls quietly
        a->play("A");
        r.t.frames(1);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
    }
}

TEST(Animator, AMachineThatRestoresPutsBackWhatItAnimatedWhenDisabled) {
    Rig r;
    SceneObject& heart = r.t.make("heart");
    // Differs from the clip's first key, 1, so restoring to the start of the clip instead of the
    // earlier scale would fail.
    heart.transform().setLocalScale({2, 2, 1});
    auto& sprite = heart.addComponent<test::FakeSprite>();
    auto& a = heart.addComponent<Animator>();
    a.setController(test::writeAsset(r.t.dataDir(), "heart.json", R"({"restoreOnDisable": true,
      "layers": [{"states": [{"name": "Blink", "clip": {"duration": 1, "loop": true, "tracks": [
        {"property": "alpha", "keys": [[0, 1], [0.5, 0]]}, {"property": "scale.x", "keys": [[0, 1], [1, 3]]}]}}]}]})")
                        .string());
    r.t.frames(20);
    // After 20 frames (a third of a second) alpha is about 0.33, which proves the clip has changed
    // it before the restore is tested.
    ASSERT_LT(sprite.alpha(), 0.5f);
    a.setEnabled(false);
    EXPECT_FLOAT_EQ(sprite.alpha(), 1.0f);
    EXPECT_FLOAT_EQ(heart.transform().localScale().x, 2.0f);
}

} // namespace bq
