/*
 * Plays scripted input through the engine and checks what game code would see, frame by frame.
 * Events go from an InputScript into InputSystem, which updates the static Input state; InputProbe
 * copies that state on each update, and MouseProbe notes the mouse callbacks its object receives.
 * FakePickSystem decides which object lies under the pointer, so no physics is needed. The last
 * two tests call Input directly, with beginFrame() marking the frame boundaries and reset()
 * clearing the shared state before and after.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/render/Camera.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

/// Stands in for physics: objects answer `pick` inside a square of half-size `reach` round them.
class FakePickSystem : public EngineSystem {
public:
    explicit FakePickSystem(Engine&) {}
    const char* systemName() const override { return "FakePickSystem"; }
    // Answers with the first match in the order of targets, not the nearest, and passes over
    // handles that no longer give an object. The edge counts as inside: with reach 1, an object at
    // x 5 answers from 4 to 6.
    SceneObject* pick(float x, float y) const override {
        for (const auto& h : targets)
            if (SceneObject* o = h.get()) {
                const Vec3 p = o->transform().position();
                if (std::abs(p.x - x) <= reach && std::abs(p.y - y) <= reach) return o;
            }
        return nullptr;
    }
    // Static so that a test can fill it without getting hold of the system. It outlives the
    // engine, so a test that sets it must clear it again.
    static inline std::vector<Handle<SceneObject>> targets;
    static inline float reach = 1.0f;
};
BQ_SYSTEM(FakePickSystem, 200);

/// What the game would have read each frame.
struct Seen {
    std::int64_t frame;
    bool down, held, up;
    Vec2 position;
    // Comparing all fields lets a whole run be checked against another with a single EXPECT_EQ on
    // the vectors.
    bool operator==(const Seen&) const = default;
};

class InputProbe : public Component {
public:
    // Has to be set before the first frame runs, because update() writes through it unchecked. The
    // vector must outlive the frames that are run.
    std::vector<Seen>* log = nullptr;
    void update() override {
        log->push_back({Time::frameCount(), Input::getMouseButtonDown(), Input::getMouseButton(),
                        Input::getMouseButtonUp(), Input::mousePosition()});
    }
};

class MouseProbe : public Component {
public:
    std::string label;
    std::vector<std::string>* log = nullptr;
    // Gives entries such as "3 enter a": frame number, callback, label. Several probes can share
    // one log, which then also shows the order between them.
    void note(const char* what) { log->push_back(std::to_string(Time::frameCount()) + " " + what + " " + label); }
    void onMouseEnter() override { note("enter"); }
    void onMouseExit() override { note("exit"); }
    void onMouseDown() override { note("down"); }
    void onMouseDrag() override { note("drag"); }
    void onMouseUp() override { note("up"); }
};

InputScript script(const std::string& json) { return InputScript::parse(nlohmann::json::parse(json), "test"); }

/// An engine with input, a camera at `camera` (size 5: 72 pixels a unit at 1280x720) and a probe.
struct Rig {
    test::TestEngine t{{"InputSystem", "FakePickSystem"}};
    Camera* cam;
    std::vector<Seen> seen;
    explicit Rig(Vec3 camera = {0, 0, -10}) {
        SceneObject& c = t.make("Main Camera");
        c.setTag("MainCamera");
        c.transform().setPosition(camera);
        cam = &c.addComponent<Camera>();
        t.make("probe").addComponent<InputProbe>().log = &seen;
    }
    InputSystem& input() { return *t.engine().system<InputSystem>(); }
    // Looks a frame up by its number, not by its index in seen. If it is missing, the test is
    // marked as failed and a static empty record is returned, so the reference stays valid.
    const Seen& frame(std::int64_t n) {
        for (const Seen& s : seen)
            if (s.frame == n) return s;
        static const Seen none{};
        ADD_FAILURE() << "no frame " << n;
        return none;
    }
};

} // namespace

TEST(InputSystem, ScriptGivesDownHeldAndUpInTheFramesTheyAreDue) {
    Rig r;
    r.input().play(script(R"({"events": [
        {"t": 0.1, "type": "down", "x": 100, "y": 50, "space": "screen"},
        {"t": 0.2, "type": "up", "x": 120, "y": 60, "space": "screen"},
        {"t": 0.25, "type": "down", "x": 1, "y": 1, "space": "screen"},
        {"t": 0.25, "type": "up", "x": 2, "y": 2, "space": "screen"}]})"),
                   "test");
    r.t.frames(20);
    // 1/60 s a frame: 0.1 s is frame 6, 0.2 s frame 12, 0.25 s frame 15.
    EXPECT_EQ(r.frame(5), (Seen{5, false, false, false, {0, 0}}));
    EXPECT_EQ(r.frame(6), (Seen{6, true, true, false, {100, 50}}));
    // The down flag lasts for the one frame of the press, while held goes on until the release.
    EXPECT_EQ(r.frame(7), (Seen{7, false, true, false, {100, 50}}));
    EXPECT_EQ(r.frame(11), (Seen{11, false, true, false, {100, 50}}));
    // In the frame of the release held is already false, and the position is that of the up event.
    EXPECT_EQ(r.frame(12), (Seen{12, false, false, true, {120, 60}}));
    EXPECT_EQ(r.frame(13), (Seen{13, false, false, false, {120, 60}}));
    // Both events are due at 0.25 s, so they are applied in the same frame: held ends false and
    // the position is the later one, {2, 2}.
    EXPECT_EQ(r.frame(15), (Seen{15, true, false, true, {2, 2}})) << "a tap inside one frame is both";
}

TEST(InputSystem, WorldEventsGoThroughTheCameraOfTheirFrame) {
    Rig r({10, 0, -10});
    r.input().play(script(R"({"events": [
        {"t": 0.1, "type": "down", "x": 11, "y": 1, "space": "world"},
        {"t": 0.5, "type": "move", "x": 11, "y": 1, "space": "world"}]})"),
                   "test");
    r.t.seconds(0.2f);
    // The screen centre is 640, 360, and the view is 10 units high over 720 pixels, so 72 a unit.
    // The point is one unit right of and above the camera; screen y grows downwards, hence the
    // minus.
    EXPECT_EQ(r.frame(6).position, (Vec2{640 + 72, 360 - 72}));
    // The second event is due at 0.5 s, frame 30. From x 12 the point at 11 lies one unit to the
    // left, so it must land at 640 - 72.
    r.cam->transform().setPosition({12, 0, -10}); // the camera moves on before the second event
    r.t.seconds(0.4f);
    EXPECT_EQ(r.frame(30).position, (Vec2{640 - 72, 360 - 72})) << "the same world point, further left on screen";
}

TEST(InputSystem, AWorldEventWithNoCameraIsReportedAndSkipped) {
    test::TestEngine t({"InputSystem"});
    t.engine().system<InputSystem>()->play(
        script(R"({"events": [{"t": 0, "type": "down", "x": 1, "y": 1, "space": "world"}]})"), "nocam.json");
    // Capturing starts after play() has returned, so the message found below was logged while the
    // frames ran.
    test::LogCapture log;
    t.frames(2);
    EXPECT_TRUE(log.contains("input script nocam.json: event 0: in world space, but the scene has no camera"));
    EXPECT_FALSE(Input::getMouseButton());
}

TEST(InputSystem, RecordingReplaysToTheSameFrames) {
    test::TempDir dir;
    const auto file = dir.path() / "rec.json";
    std::vector<Seen> first;
    {
        // The braces end this engine's life before the file is looked for, because the recording
        // is written when the run ends.
        EngineConfig c;
        c.options.set("--input", std::string(BONQUIL_TEST_DATA) + "/input/drag.json");
        c.options.set("--record", file.string());
        test::TestEngine t({"InputSystem"}, c);
        // drag.json has world events, which depend on the camera. An off-centre camera makes their
        // screen positions differ from those a camera at the origin would give.
        t.make("cam").addComponent<Camera>().transform().setPosition({3, 1, -10});
        t.make("probe").addComponent<InputProbe>().log = &first;
        t.seconds(0.7f);
    }
    ASSERT_TRUE(std::filesystem::exists(file)) << "written when the run ends";
    const InputScript recorded = InputScript::load(file);
    // Must be an ASSERT, since the next line reads through the optional.
    ASSERT_TRUE(recorded.screen);
    EXPECT_EQ(recorded.screen->first, 1280);
    for (const auto& e : recorded.events)
        EXPECT_EQ(e.space, InputScript::Space::Screen);

    std::vector<Seen> again;
    {
        EngineConfig c;
        // The second run is fed the recording in place of the original script and has no --record,
        // so it leaves the file as it was.
        c.options.set("--input", file.string());
        test::TestEngine t({"InputSystem"}, c);
        t.make("cam").addComponent<Camera>().transform().setPosition({3, 1, -10});
        t.make("probe").addComponent<InputProbe>().log = &again;
        t.seconds(0.7f);
    }
    EXPECT_EQ(first, again);
    // Two runs in which nothing happened would compare equal too, so this shows there was
    // something to replay.
    int presses = 0;
    for (const Seen& s : first)
        presses += s.down ? 1 : 0;
    EXPECT_EQ(presses, 1) << "the script did press";
}

TEST(InputSystem, MouseEventsGoToTheObjectUnderThePointer) {
    Rig r;
    std::vector<std::string> log;
    SceneObject& a = r.t.make("a");
    a.addComponent<MouseProbe>().label = "a";
    // Done before the second probe is added, while the object has just one MouseProbe for
    // getComponent to find.
    a.getComponent<MouseProbe>()->log = &log;
    auto& off = a.addComponent<MouseProbe>();
    off.label = "a-disabled";
    off.log = &log;
    // It shares the log, so any callback that reached the disabled probe would show up as an extra
    // "a-disabled" entry and break the comparison.
    off.setEnabled(false);
    SceneObject& b = r.t.make("b");
    b.transform().setPosition({5, 0, 0});
    b.addComponent<MouseProbe>().label = "b";
    b.getComponent<MouseProbe>()->log = &log;
    FakePickSystem::targets = {Handle<SceneObject>(a), Handle<SceneObject>(b)};

    // Frames: 3 hover a, 6 press a, 9 drag onto b, 12 release over b, 15 leave everything.
    r.input().play(script(R"({"events": [
        {"t": 0.05, "type": "move", "x": 0.2, "y": 0, "space": "world"},
        {"t": 0.1, "type": "down", "x": 0.2, "y": 0, "space": "world"},
        {"t": 0.15, "type": "move", "x": 5, "y": 0.5, "space": "world"},
        {"t": 0.2, "type": "up", "x": 5, "y": 0.5, "space": "world"},
        {"t": 0.25, "type": "move", "x": -5, "y": 0, "space": "world"}]})"),
                   "test");
    r.t.frames(16);
    FakePickSystem::targets.clear();

    // The press in frame 6 gives a down without a drag; drags start in the frame after it.
    std::vector<std::string> want = {"3 enter a", "6 down a"};
    // The drag stays with a, where the press began, even after the pointer has moved onto b in
    // frame 9. In that frame exit and enter come before the drag.
    for (int f = 7; f <= 11; ++f) {
        if (f == 9) want.insert(want.end(), {"9 exit a", "9 enter b"});
        want.push_back(std::to_string(f) + " drag a");
    }
    // The release also goes to a, although the pointer is over b. Frame 12 therefore has an up and
    // no drag.
    want.insert(want.end(), {"12 up a", "15 exit b"});
    EXPECT_EQ(log, want);
}

TEST(Input, FingersAreTouchesAndTheMouseStandsInWithoutThem) {
    Input::reset();
    Input::beginFrame();
    Input::press({10, 20});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    Input::beginFrame();
    Input::move({15, 20});
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the position in the frame before: x goes from 10 to 15, y stays
    // at 20.
    EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vec2{5, 0}));
    EXPECT_EQ(Input::pointerDelta(), (Vec2{5, 0}));

    Input::fingerDown(900, {1, 1});
    // 900 and 901 are the ids passed in by the caller; getTouch reports small numbers instead,
    // here 0 and 1.
    Input::fingerDown(901, {2, 2});
    ASSERT_EQ(Input::touchCount(), 2) << "real fingers replace the stand-in";
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    Input::beginFrame();
    Input::fingerMove(901, {4, 5});
    // The finger is still listed in the frame it is lifted, so that its Ended phase can be read;
    // the next beginFrame drops it.
    Input::fingerUp(900, {1, 1});
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(1).deltaPosition, (Vec2{2, 3}));
    EXPECT_EQ(Input::getTouch(5).phase, TouchPhase::Canceled) << "no such finger: nothing begins";
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1) << "an ended finger goes the frame after";
    // The remaining touch is finger 901. It has not moved since beginFrame, so its phase falls
    // back to Stationary.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    Input::fingerDown(902, {7, 7});
    ASSERT_EQ(Input::touchCount(), 2);
    const Touch t0 = Input::getTouch(0), t1 = Input::getTouch(1);
    // Finds the new touch by its phase, so the test does not depend on where in the list it is
    // placed.
    const Touch& fresh = t0.phase == TouchPhase::Began ? t0 : t1;
    EXPECT_EQ(fresh.fingerId, 0) << "a new finger takes the lowest free number";
    EXPECT_EQ(fresh.position, (Vec2{7, 7}));
    Input::reset();
}

TEST(Input, BackButtonIsAFlagForOneFrameAndASignal) {
    Input::reset();
    int heard = 0;
    // The signal is static while heard is a local captured by reference, so the id is kept and
    // unsubscribed before the function returns.
    const int id = Input::backButton().subscribe([&heard] { ++heard; });
    Input::beginFrame();
    Input::pressBack();
    EXPECT_TRUE(Input::backButtonDown());
    // The subscriber has already run inside pressBack(), without waiting for a frame.
    EXPECT_EQ(heard, 1);
    Input::beginFrame();
    EXPECT_FALSE(Input::backButtonDown());
    Input::backButton().unsubscribe(id);
    Input::reset();
}

} // namespace bq
