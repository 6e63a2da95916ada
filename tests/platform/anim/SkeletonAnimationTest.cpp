/*
 * Drives a skeleton animation component through a headless engine and checks what its tracks do
 * over time. Most tests build a Rig, put entries on numbered tracks through the component's state,
 * run frames, then read the entries, the event counters or the transform of the animated child.
 * Subscriptions are made before the frames run, because an event that has already fired would not
 * be counted. Times are checked by counting frames at 60 a second. The last two tests load the
 * component from scene data and from a damaged asset instead.
 */
#include <gtest/gtest.h>

#include "platform/anim/SkeletonAnimation.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/core/SceneObject.hpp"
#include "support/TestEngine.hpp"
#include "tests/platform/anim/AnimFixtures.hpp"

namespace bq {

namespace {

// Each animation moves a different property of "body", so tracks playing together do not overwrite
// each other and the last pose of one can be read while another runs.
const char* kCloud = R"({"animations": {
  "idle":    {"duration": 1,   "tracks": [{"path": "body", "property": "position.y", "keys": [[0, 0], [1, 1]]}]},
  "pump":    {"duration": 0.5, "tracks": [{"path": "body", "property": "scale.x", "keys": [[0, 1], [0.5, 2]]}]},
  "explode": {"duration": 0.5, "tracks": [{"path": "body", "property": "scale.y", "keys": [[0, 1], [0.5, 0]]}]}
}})";

// The engine is the first member, so it is built before the objects and destroyed last. The
// pointers are borrowed from its scene and must not outlive the Rig.
struct Rig {
    test::TestEngine t{{"AnimSystem"}};
    SceneObject* cloud = nullptr;
    SceneObject* body = nullptr;
    SkeletonAnimation* skel = nullptr;
    Rig() {
        cloud = &t.make("cloud");
        // The name has to match the "path" of the animation tracks, which is how they find this
        // child.
        body = &t.make("body", cloud);
        skel = &cloud->addComponent<SkeletonAnimation>();
        skel->setSkeletonDataAsset(test::writeAsset(t.dataDir(), "cloud.json", kCloud).string());
    }
    AnimationState& state() { return skel->state(); }
    std::string current(int track) {
        auto e = state().getCurrent(track);
        return e ? e->animationName() : "";
    }
    /// Frames until `track` plays `name` (and its delay is over), or -1.
    int framesUntil(int track, const std::string& name, int limit = 300) {
        // A frame runs before the first look, so the smallest answer is 1, even for an entry that
        // is already playing.
        for (int i = 1; i <= limit; ++i) {
            t.frames(1);
            auto e = state().getCurrent(track);
            // The name alone is not enough: an entry still waiting out its delay has a negative
            // track time.
            if (e && e->animationName() == name && e->trackTime() >= 0) return i;
        }
        return -1;
    }
};

} // namespace

TEST(SkeletonAnimation, QueuedEntriesStartAfterTheirDelay) {
    struct Case {
        const char* what;
        bool onEmptyTrack;
        float delay;
        float startsAt; // seconds
    };
    // "pump" lasts 0.5 s, so a delay of -0.2 starts "idle" at 0.5 - 0.2 = 0.3 s, while +0.2 starts
    // it at 0.2 s and cuts the one-shot short.
    const Case cases[] = {
        {"no delay: when the one-shot ends", false, 0, 0.5f},
        {"a negative delay starts that much before the end", false, -0.2f, 0.3f},
        {"a positive delay counts from the previous entry's start", false, 0.2f, 0.2f},
        {"on an empty track the delay is a wait", true, 0.3f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        if (!c.onEmptyTrack) {
            ASSERT_TRUE(r.state().setAnimation(0, "pump", false));
        }
        auto idle = r.state().addAnimation(0, "idle", true, c.delay);
        ASSERT_TRUE(idle);
        int started = 0;
        idle->start.subscribe([&](TrackEntry&) { ++started; });
        const int frames = r.framesUntil(0, "idle");
        // The margin is one and a half frames: for 0.3 s, frames 17 to 19 pass. A result of -1 is
        // far outside it and fails.
        EXPECT_NEAR(frames / 60.0f, c.startsAt, 1.5f / 60);
        EXPECT_EQ(r.state().getCurrent(0), idle);
        // Behind a one-shot "idle" cannot have started before the subscription, so the count is
        // exact. For an empty track the test makes no claim about the start event.
        if (!c.onEmptyTrack) {
            EXPECT_EQ(started, 1);
        }
    }
}

TEST(SkeletonAnimation, CompletionFiresOnEveryLoopAndOnceForAOneShot) {
    Rig r;
    auto idle = r.state().setAnimation(0, "idle", true);
    auto pump = r.state().setAnimation(1, "pump", false);
    int idleDone = 0, pumpDone = 0, anyDone = 0, ends = 0;
    idle->complete.subscribe([&](TrackEntry& e) {
        EXPECT_EQ(&e, idle.get());
        ++idleDone;
    });
    pump->complete.subscribe([&](TrackEntry&) { ++pumpDone; });
    r.state().complete.subscribe([&](TrackEntry&) { ++anyDone; });
    r.state().end.subscribe([&](TrackEntry&) { ++ends; });
    // Stopping at 2.5 s keeps half a loop between the end and the nearest completion, so frame
    // rounding cannot change the counts: "idle" completes at 1 s and 2 s, "pump" at 0.5 s, which
    // makes three on the state's own event.
    r.t.seconds(2.5f);
    EXPECT_EQ(idleDone, 2);
    EXPECT_EQ(pumpDone, 1);
    EXPECT_EQ(anyDone, 3);
    EXPECT_EQ(ends, 0) << "a finished one-shot stays on its track, holding its last pose";
    EXPECT_EQ(r.current(1), "pump");
    EXPECT_NEAR(r.body->transform().localScale().x, 2.0f, 1e-4f);

    r.state().setAnimation(0, "explode", false);
    // No frame runs in between, so the end event has to fire inside setAnimation itself.
    EXPECT_EQ(ends, 1) << "replacing an entry ends it";
}

TEST(SkeletonAnimation, ClearingATrackFromACompletionDropsItsQueue) {
    Rig r;
    r.state().setAnimation(0, "idle", true);
    int completions = 0, ends = 0;
    // A hopping enemy queues its jump on every step; the first completion clears the rest.
    for (int i = 0; i < 5; ++i) {
        auto e = r.state().addAnimation(1, "explode", false, 0);
        e->complete.subscribe([&](TrackEntry&) {
            ++completions;
            // This runs while the entry's own completion is being delivered, so the state must
            // cope with losing its current entry and queue in the middle of an update.
            r.state().clearTrack(1);
        });
        e->end.subscribe([&](TrackEntry&) { ++ends; });
    }
    // Long enough for a second "explode" to complete at 1.0 s if the queue had survived the first
    // completion at 0.5 s.
    r.t.seconds(1.5f);
    EXPECT_EQ(completions, 1);
    // One end for the entry that played and four for those that were still waiting.
    EXPECT_EQ(ends, 5);
    EXPECT_FALSE(r.state().getCurrent(1));
    EXPECT_NEAR(r.body->transform().localScale().y, 0.0f, 1e-4f) << "a cleared track leaves its pose";
    EXPECT_EQ(r.current(0), "idle");

    r.state().clearTracks();
    EXPECT_FALSE(r.state().getCurrent(0));
    // At 1.5 s "idle" is halfway up its second loop, so if it still ran, ten more frames would
    // visibly move the body.
    const float y = r.body->transform().localPosition().y;
    r.t.frames(10);
    EXPECT_FLOAT_EQ(r.body->transform().localPosition().y, y);
}

TEST(SkeletonAnimation, TimeScalesOfEntryStateAndComponentMultiply) {
    struct Case {
        float entry, state, component;
        float completesAt; // seconds for the 0.5 s "pump"
    };
    // The expected time is 0.5 s divided by the product of the three scales: 0.5 x 2 x 2 = 2 gives
    // 0.25 s.
    const Case cases[] = {
        {1, 1, 1, 0.5f}, {0.5f, 1, 1, 1.0f}, {1, 2, 1, 0.25f}, {0.5f, 2, 2, 0.25f}, {1, 1, 0.5f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entry << " x " << c.state << " x " << c.component);
        Rig r;
        r.state().timeScale = c.state;
        r.skel->timeScale = c.component;
        auto pump = r.state().setAnimation(0, "pump", false);
        pump->timeScale = c.entry;
        // Declared outside the loop because the handler captures it by reference and records the
        // frame being run. The loop adds one more before it stops, so doneAt is the number to
        // check.
        int frame = 0, doneAt = -1;
        pump->complete.subscribe([&](TrackEntry&) { doneAt = frame; });
        for (frame = 1; frame <= 120 && doneAt < 0; ++frame)
            r.t.frames(1);
        EXPECT_NEAR(doneAt / 60.0f, c.completesAt, 1.5f / 60);
    }
}

TEST(SkeletonAnimation, AnUnknownAnimationIsLoggedAndChangesNothing) {
    Rig r;
    auto idle = r.state().setAnimation(0, "idle", true);
    test::LogCapture log;
    EXPECT_FALSE(r.state().setAnimation(0, "smile", true));
    EXPECT_FALSE(r.state().addAnimation(0, "smile", true, 0));
    EXPECT_EQ(r.state().getCurrent(0), idle);
    // Nothing was queued behind "idle", so the failed addAnimation left no trace.
    EXPECT_FALSE(idle->next());
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_TRUE(log.contains("\"cloud\""));
    EXPECT_TRUE(log.contains("\"smile\""));
}

TEST(SkeletonAnimation, AuthoredStartingAnimationPlaysFromTheSceneFile) {
    test::TestEngine t{{"AnimSystem"}};
    const auto file = test::writeAsset(t.dataDir(), "cloud.json", kCloud);
    nlohmann::json objects = nlohmann::json::parse(R"([{"name": "cloud",
      "components": [{"type": "SkeletonAnimation", "animationName": "idle", "loop": true, "timeScale": 0.5}],
      "children": [{"name": "body"}]}])");
    // The path is known only at run time, so it is put in after parsing.
    objects[0]["components"][0]["skeletonDataAsset"] = file.string();
    SceneObject* cloud = SceneFile::build(t.scene(), objects, nullptr, std::make_shared<LoadContext>(), "test").at(0);
    auto* skel = cloud->getComponent<SkeletonAnimation>();
    ASSERT_TRUE(skel);
    auto idle = skel->state().getCurrent(0);
    ASSERT_TRUE(idle);
    EXPECT_TRUE(idle->loop);
    t.frames(30); // half a second at half speed: a quarter of the way up
    EXPECT_NEAR(cloud->transform().find("body")->localPosition().y, 0.25f, 1e-3f);
    // With the first half second this makes 2.5 s at half speed, or 1.25 s of animation, which is
    // past the end of the first loop.
    t.seconds(2.0f);
    EXPECT_EQ(skel->state().getCurrent(0), idle) << "a looping entry keeps its track";
}

TEST(SkeletonAnimation, DamagedAssetIsReportedWithItsPlace) {
    test::TestEngine t{{"AnimSystem"}};
    SceneObject& o = t.make("bird");
    auto& skel = o.addComponent<SkeletonAnimation>();
    test::LogCapture log;
    EXPECT_FALSE(skel.setSkeletonDataAsset(
        test::writeAsset(t.dataDir(), "bird.json", "{\"animations\": {\n  \"idle\": {\"duration\": -1}}}").string()));
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("bird.json:2:24")) << log.lines().front().second;
    EXPECT_TRUE(log.contains("animations.idle.duration"));
    EXPECT_FALSE(skel.state().setAnimation(0, "idle", true));
    // A component left without a usable asset must still get through the engine's updates.
    t.frames(2);
}

} // namespace bq
