/*
 * Tests what runs over time in the engine: calls by method name after a delay, coroutines and
 * tweens. Each test makes objects in a TestEngine, starts something, moves the clock with seconds
 * or frames, and looks at a counter, an alpha value or a position. Checks sit a little before or
 * after the moment in question, because time advances in frames. The time scale is shared by all
 * tests, so the fixture sets it back after each one.
 */
#include <gtest/gtest.h>

#include "platform/core/Component.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Tween.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

class Counter : public Component {
public:
    int calls = 0;
    void tick() { ++calls; }
};

/// A fade target that is also a component, so tweens can die with it.
class Glow : public Component, public Fadeable {
public:
    float a = 1.0f;
    [[nodiscard]] float alpha() const override { return a; }
    void setAlpha(float v) override { a = v; }
};

} // namespace

// invoke takes the method as a string, so "tick" has to be registered under that name.
BQ_COMPONENT(Counter) { type.method("tick", &Counter::tick); }

namespace {

struct TimingTest : ::testing::Test {
    // Runs after a failed assertion too. Without it, a test that ends at scale 0 would leave the
    // clock standing for the next one.
    void TearDown() override { Time::setTimeScale(1.0f); }
    test::TestEngine t;
};

TEST_F(TimingTest, DelayedCallsFireOnceAfterTheirDelayAndCanBeCancelled) {
    auto& c = t.make("a").addComponent<Counter>();
    c.invoke("tick", 0.5f);
    EXPECT_TRUE(c.isInvoking("tick"));
    // 0.45 s is just short of the 0.5 s delay; the next step brings the clock to 0.55 s, just past
    // it.
    t.seconds(0.45f);
    EXPECT_EQ(c.calls, 0);
    t.seconds(0.1f);
    EXPECT_EQ(c.calls, 1);
    EXPECT_FALSE(c.isInvoking("tick"));

    c.invoke("tick", 0.2f);
    c.cancelInvoke("tick");
    t.seconds(0.5f);
    EXPECT_EQ(c.calls, 1);
}

TEST_F(TimingTest, RepeatingCallsKeepTheirPeriod) {
    auto& c = t.make("a").addComponent<Counter>();
    c.invokeRepeating("tick", 0.0f, 0.25f);
    // The extra 0.01 s makes room for the call due at 1.0.
    t.seconds(1.01f);
    EXPECT_EQ(c.calls, 5); // at 0, 0.25, 0.5, 0.75, 1.0
    // Without a name it cancels whatever the component has pending.
    c.cancelInvoke();
    t.seconds(1.0f);
    EXPECT_EQ(c.calls, 5);
}

TEST_F(TimingTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    SceneObject& o = t.make("seq");
    auto& c = o.addComponent<Counter>();
    int scaled = 0, real = 0;
    c.invoke("tick", 0.1f);
    // The counter is a parameter and not a capture: the lambda object is gone at the end of this
    // statement, while parameters live on in the coroutine's frame.
    c.startCoroutine([](int& n) -> Task {
        co_await WaitForSeconds(0.1f);
        ++n;
    }(scaled));
    c.startCoroutine([](int& n) -> Task {
        co_await WaitForSecondsRealtime(0.1f);
        ++n;
    }(real));
    // Set after all three waits have begun, so it must hold back waits already running and not
    // just new ones.
    Time::setTimeScale(0.0f);
    t.seconds(1.0f);
    EXPECT_EQ(c.calls, 0) << "a delayed call stops with the clock";
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    Time::setTimeScale(1.0f);
    t.seconds(0.2f);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(scaled, 1);
}

// Counts in the caller's variable, so the test can watch from outside. The waits end at about 0.1,
// 0.2 and 0.3 s, and step is 3 once the loop is done.
Task countdown(int& step) {
    for (step = 0; step < 3; ++step)
        co_await WaitForSeconds(0.1f);
}

// The references are kept across suspensions, so the variables must outlive the sequence.
Task outer(int& step, bool& flag, bool& finished) {
    co_await countdown(step); // nested sequences run inside their caller
    co_await WaitUntil([&flag] { return flag; });
    co_await NextFrame();
    finished = true;
}

TEST_F(TimingTest, SequencesNestAndWaitForConditions) {
    auto& c = t.make("seq").addComponent<Counter>();
    // Starts at -1, a value countdown doesn't set, so 3 proves that the nested sequence ran.
    int step = -1;
    bool flag = false, finished = false;
    c.startCoroutine(outer(step, flag, finished));
    t.seconds(0.35f);
    EXPECT_EQ(step, 3);
    t.frames(5);
    EXPECT_FALSE(finished);
    flag = true;
    // Leaves frames enough for WaitUntil to see the flag and for the NextFrame after it.
    t.frames(3);
    EXPECT_TRUE(finished);
}

TEST_F(TimingTest, SequencesAndCallsDieWithTheirComponentAndStopOnDeactivation) {
    SceneObject& o = t.make("seq");
    auto& c = o.addComponent<Counter>();
    int ran = 0;
    c.startCoroutine([](int& n) -> Task {
        // Has no end of its own, so a count that stands still means the sequence was stopped from
        // outside.
        for (;;) {
            co_await NextFrame();
            ++n;
        }
    }(ran));
    t.frames(3);
    const int before = ran;
    EXPECT_GT(before, 0);
    o.setActive(false);
    t.frames(3);
    EXPECT_EQ(ran, before) << "a deactivated object's sequences stop";
    o.setActive(true);

    SceneObject& other = t.make("other");
    auto& d = other.addComponent<Counter>();
    int afterDeath = 0;
    d.startCoroutine([](int& n) -> Task {
        co_await WaitForSeconds(0.1f);
        ++n;
    }(afterDeath));
    // Destroyed before the 0.1 s wait is over; the 0.5 s that follow would be ample for the
    // increment.
    other.destroy();
    t.seconds(0.5f);
    EXPECT_EQ(afterDeath, 0);
}

TEST_F(TimingTest, TweensFadeWithDelayLoopsAndCompletion) {
    auto& g = t.make("sprite").addComponent<Glow>();
    bool done = false;
    // The fade runs from 0.5 s to 1.5 s: alpha is 1 at 0.5 s, half-way at 1.0 s, and exactly 0
    // when checked at 1.6 s.
    Tweens::fade(g, 0.0f, 1.0f).setDelay(0.5f).onComplete([&] { done = true; });
    t.seconds(0.5f);
    EXPECT_NEAR(g.a, 1.0f, 0.02f) << "nothing moves during the delay";
    t.seconds(0.5f);
    EXPECT_NEAR(g.a, 0.5f, 0.05f);
    t.seconds(0.6f);
    EXPECT_FLOAT_EQ(g.a, 0.0f);
    EXPECT_TRUE(done);
}

TEST_F(TimingTest, YoyoLoopsReturnAndRestartLoopsJumpBack) {
    SceneObject& a = t.make("a");
    SceneObject& b = t.make("b");
    Tweens::move(a, {2, 0, 0}, 1.0f).setLoops(2, LoopType::Yoyo);
    Tweens::move(b, {2, 0, 0}, 1.0f).setLoops(2, LoopType::Restart);
    // At 1.5 s both stand at x = 1, so this moment can't tell the loop types apart. At 1.9 s they
    // differ: the yoyo is nearly home at 0.2, the restart nearly at its end at 1.8.
    t.seconds(1.5f);
    EXPECT_NEAR(a.transform().position().x, 1.0f, 0.05f); // on its way back
    EXPECT_NEAR(b.transform().position().x, 1.0f, 0.05f); // half-way through the second run
    t.seconds(0.4f);
    EXPECT_NEAR(a.transform().position().x, 0.2f, 0.05f);
    EXPECT_NEAR(b.transform().position().x, 1.8f, 0.05f);
    // Two loops of 1 s end at 2.0 s and the clock is now at 2.4 s: the yoyo rests where it began,
    // the restart at its target.
    t.seconds(0.5f);
    EXPECT_FALSE(Tweens::isTweening(a));
    EXPECT_FLOAT_EQ(a.transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(b.transform().position().x, 2.0f);
}

TEST_F(TimingTest, KillingATweenStopsItWhereItIsOrCompletesIt) {
    SceneObject& a = t.make("a");
    SceneObject& b = t.make("b");
    bool bDone = false;
    Tweens::move(a, {4, 0, 0}, 1.0f);
    Tweens::move(b, {4, 0, 0}, 1.0f).onComplete([&] { bDone = true; });
    t.seconds(0.5f);
    // kill returns how many tweens it ended. The plain form leaves the object where it is; with
    // true, the tween jumps to its end value and calls onComplete.
    EXPECT_EQ(Tweens::kill(a), 1);
    EXPECT_EQ(Tweens::kill(b, true), 1);
    const float aStop = a.transform().position().x;
    t.seconds(1.0f);
    EXPECT_FLOAT_EQ(a.transform().position().x, aStop);
    EXPECT_FLOAT_EQ(b.transform().position().x, 4.0f);
    EXPECT_TRUE(bDone);
}

TEST_F(TimingTest, ATweenDiesWithItsTargetAndHoldsAtTimeScaleZeroUnlessRealtime) {
    SceneObject& o = t.make("sprite");
    auto& g = o.addComponent<Glow>();
    Tweens::fade(g, 0.0f, 1.0f);
    o.destroy();
    t.seconds(1.0f); // must not touch the freed component (the sanitizer would say)
    EXPECT_EQ(t.engine().tweens().count(), 0u);

    SceneObject& s = t.make("slow");
    SceneObject& r = t.make("real");
    // Two equal moves that differ in setRealtime alone, so the different outcome at scale 0 comes
    // from that setting.
    Tweens::move(s, {1, 0, 0}, 0.5f);
    Tweens::move(r, {1, 0, 0}, 0.5f).setRealtime();
    Time::setTimeScale(0.0f);
    t.seconds(1.0f);
    EXPECT_FLOAT_EQ(s.transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(r.transform().position().x, 1.0f);
}

} // namespace
} // namespace bq
