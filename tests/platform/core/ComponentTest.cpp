/*
 * Follows the life of a component through the hooks the engine calls on it. A Recorder appends
 * each hook to a shared journal, and the tests compare that journal after adding components,
 * running frames, switching objects on and off, or destroying them. Creation and activation hooks
 * are expected at once, while start and destruction wait for a frame. Clearing the journal between
 * steps matters, since the checks often compare its whole content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// Kept outside the components so that entries outlive them: onDestroy is read after its Recorder
// has been destroyed.
std::vector<std::string> journal;

/// Writes every hook it sees into the journal, prefixed with its label.
class Recorder : public Component {
public:
    explicit Recorder(std::string l = "r") : label(std::move(l)) {}
    std::string label;
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override {
        if (logSteps) note("fixed");
    }
    void update() override {
        if (logSteps) note("update");
    }
    void lateUpdate() override {
        if (logSteps) note("late");
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void ping() { note("ping"); }
    // Off by default, so that per-frame entries do not get into the exact journal comparisons.
    bool logSteps = false;

private:
    void note(const char* what) { journal.push_back(label + "." + what); }
};

} // namespace

// Makes ping callable by its name. Nothing registers pong, which the last test relies on.
BQ_COMPONENT(Recorder) { type.method("ping", &Recorder::ping); }

namespace {

struct ComponentTest : ::testing::Test {
    // The engine member is built before SetUp runs, so whatever was noted until then, by an
    // earlier test too, is dropped.
    void SetUp() override { journal.clear(); }
    test::TestEngine t;
};

TEST_F(ComponentTest, HooksRunInTheirOrderAcrossAFrame) {
    SceneObject& o = t.make("ball");
    auto& r = o.addComponent<Recorder>();
    r.logSteps = true;
    EXPECT_EQ(journal, (std::vector<std::string>{"r.awake", "r.onEnable"})) << "creation step at once";
    journal.clear();
    t.frames(1);
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal.front(), "r.start");
    // Virtual frame of 1/60 s is shorter than the 0.02 s step: the first frame may hold no fixed step,
    // but update always comes before late update.
    auto pos = [&](const std::string& s) { return std::find(journal.begin(), journal.end(), s) - journal.begin(); };
    EXPECT_LT(pos("r.update"), pos("r.late"));
    journal.clear();
    t.frames(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.start"), 0) << "start runs once";
    // Three frames span 0.05 s, which holds at least two steps of 0.02 s whatever time was carried
    // over.
    EXPECT_GE(std::count(journal.begin(), journal.end(), "r.fixed"), 2);
    // The first of these frames already has a fixed step: 1/60 s carried over plus 1/60 s is 0.033
    // s, more than 0.02 s.
    EXPECT_LT(pos("r.fixed"), pos("r.update"));

    journal.clear();
    // Keeps the final frame's update and late update out of the exact comparison below.
    r.logSteps = false;
    o.destroy();
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    t.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.onDisable", "r.onDestroy"}));
}

TEST_F(ComponentTest, AComponentAddedDuringAFrameStartsBeforeItsNextFrame) {
    SceneObject& o = t.make("host");
    t.frames(1);
    auto& late = o.addComponent<Recorder>("late");
    late.logSteps = true;
    EXPECT_EQ(journal, (std::vector<std::string>{"late.awake", "late.onEnable"}));
    journal.clear();
    t.frames(1);
    EXPECT_EQ(journal.front(), "late.start");

    // One whose object is destroyed before its first frame (a duplicate removing itself) never starts.
    SceneObject& doomed = t.make("duplicate");
    doomed.addComponent<Recorder>("dup");
    doomed.destroy();
    // Cleared after the component was added, so its awake and onEnable are gone. Having awoken, it
    // still gets onDestroy although it never started.
    journal.clear();
    t.frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "dup.start"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "dup.onDestroy"), 1);
}

TEST_F(ComponentTest, DeactivationDisablesTheSubtreeAndReactivationEnablesIt) {
    SceneObject& parent = t.make("parent");
    SceneObject& child = t.make("child", &parent);
    auto& r = child.addComponent<Recorder>("child");
    t.frames(1);
    journal.clear();

    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(r.isActiveAndEnabled());
    // The hook comes from the parent's switch and without a frame in between.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.onDisable"}));
    journal.clear();
    parent.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.onEnable"}));
}

TEST_F(ComponentTest, AnObjectBornInactiveAwakesWhenFirstActivated) {
    SceneObject& o = t.make("sleeper");
    // Must come before the component is added, since adding one to an active object awakes it at
    // once.
    o.setActive(false);
    o.addComponent<Recorder>();
    EXPECT_TRUE(journal.empty());
    o.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.awake", "r.onEnable"}));
}

TEST_F(ComponentTest, MethodsCallByNameAndUnknownNamesAreReported) {
    test::LogCapture log;
    auto& r = t.make("caller").addComponent<Recorder>();
    journal.clear();
    EXPECT_TRUE(r.callMethod("ping"));
    EXPECT_EQ(journal, (std::vector<std::string>{"r.ping"}));
    EXPECT_FALSE(r.callMethod("pong"));
    EXPECT_TRUE(log.contains("Trying to Invoke method: Recorder.pong couldn't be called."));
}

} // namespace
} // namespace bq
