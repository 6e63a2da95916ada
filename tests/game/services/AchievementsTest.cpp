/*
 * Checks which unlocks the achievement rules request for given counters, fall lengths, completion
 * times and levels. Most tests swap in cloud services that record requests, set up one input, call
 * one check and compare the requested keys, order included. Another runs the start scene twice
 * over one cloud directory to show that an unlock carries over to the next run, and the last lets
 * a burst of the ball move the counters itself. The services are shared static state, so they are
 * reset or given new settings before use, and table tests build a fresh rig for each row.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/common/PrefsKeys.hpp"
#include "game/services/Achievements.hpp"
#include "game/services/GameRemote.hpp"
#include "platform/core/Prefs.hpp"
#include "platform/services/CloudGameService.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/ui/Text.hpp"
#include "tests/game/lives/LivesRig.hpp"
#include "tests/game/services/RecordingCloud.hpp"
#include "tests/support/TestEngine.hpp"

namespace bq {
namespace {

/// A headless engine whose cloud game services record every unlock request.
struct AchievementsRig {
    test::TestEngine t;
    test::RecordingCloud& cloud;

    // The comma expression finishes the reset before install() runs, so the reset cannot undo the
    // installation. The engine already exists by then, because t is declared before cloud.
    AchievementsRig() : cloud((Services::reset(), test::RecordingCloud::install())) {}
    // Runs before the members are destroyed, so the services are reset while the engine still
    // exists and no recorder is left for the next test.
    ~AchievementsRig() { Services::reset(); }

    /// The keys of the requests made, in order.
    [[nodiscard]] std::vector<std::string> requestedKeys() const {
        std::vector<std::string> keys;
        // Requests carry platform identifiers, so each one is looked up in the table to get its
        // key. A repeated request yields its key again, which the signed-out case relies on, while
        // an identifier that is not in the table adds nothing.
        for (const std::string& id : cloud.requests)
            for (const Achievement& a : Achievements::all())
                if (a.id() == id) keys.push_back(a.key());
        return keys;
    }
};

using Keys = std::vector<std::string>;

TEST(Achievements, TheTableHolds60DistinctKeysEachWithTheSettingsIdentifier) {
    AchievementsRig r;
    // Sets drop duplicates, so their sizes reach kCount only if no key and no identifier occurs
    // twice.
    std::set<std::string> keys, ids;
    for (const Achievement& a : Achievements::all()) {
        keys.insert(a.key());
        ids.insert(a.id());
        const auto& settings = Services::settings().achievementIds;
        // This has to be a fatal check: on a missing key, at() on the next line would throw
        // instead of reporting which achievement lacks its identifiers.
        ASSERT_TRUE(settings.contains(a.key())) << a.key() << " has no identifiers in the service settings";
        EXPECT_EQ(a.id(), settings.at(a.key()).at(Achievements::platform()));
    }
    EXPECT_EQ(keys.size(), Achievements::kCount);
    EXPECT_EQ(ids.size(), Achievements::kCount);
    EXPECT_EQ(Achievements::all().front().key(), "Level1Completed");
    EXPECT_EQ(Achievements::all().back().key(), "CloudLand400");
}

// One stored counter value and the keys it must request, in table order; an empty list means that
// no request is made.
struct CounterCase {
    const char* prefsKey;
    int count;
    Keys requested;
};

// Except for cloud landings, a threshold must be exceeded, not just reached: 100 launches request
// nothing, 101 request Jump100Times, and 251 add Jump250Times. A count that jumps past several
// thresholds at once requests all of them in a single check.
TEST(Achievements, EachLifetimeCounterUnlocksItsRowsUpToTheFirstThresholdNotPassed) {
    const CounterCase cases[] = {
        {PrefsKeys::JumpCount, 0, {}},
        {PrefsKeys::JumpCount, 100, {}},
        {PrefsKeys::JumpCount, 101, {"Jump100Times"}},
        {PrefsKeys::JumpCount, 251, {"Jump100Times", "Jump250Times"}},
        {PrefsKeys::JumpCount,
         8001,
         {"Jump100Times", "Jump250Times", "Jump500Times", "Jump1000Times", "Jump2000Times", "Jump3000Times",
          "Jump5000Times", "Jump8000Times"}},
        {PrefsKeys::BirdsCollected, 10, {}},
        {PrefsKeys::BirdsCollected, 51, {"Saved10Pibbets", "Saved50Pibbets"}},
        {PrefsKeys::BirdsCollected,
         1001,
         {"Saved10Pibbets", "Saved50Pibbets", "Saved100Pibbets", "Saved250Pibbets", "Saved500Pibbets",
          "Saved850Pibbets", "Saved1000Pibbets"}},
        // The numbers in the checkpoint keys are not their thresholds.
        {PrefsKeys::CheckpointCount, 21, {"Checkpoint10Times", "Checkpoint100Times"}},
        {PrefsKeys::CheckpointCount,
         301,
         {"Checkpoint10Times", "Checkpoint100Times", "Checkpoint200Times", "Checkpoint300Times", "Checkpoint400Times",
          "Checkpoint800Times"}},
        {PrefsKeys::DiedCount, 10, {}},
        {PrefsKeys::DiedCount, 11, {"Died10Times"}},
        {PrefsKeys::DiedCount,
         501,
         {"Died10Times", "Died50Times", "Died100Times", "Died200Times", "Died300Times", "Died500Times"}},
        {PrefsKeys::BrokeHeartCount, 50, {}},
        {PrefsKeys::BrokeHeartCount, 201, {"BrokenHeart50Times", "BrokenHeart100Times", "BrokenHeart200Times"}},
        // Cloud landings count from the threshold itself.
        {PrefsKeys::CloudLandOn, 9, {}},
        {PrefsKeys::CloudLandOn, 10, {"CloudLand10"}},
        {PrefsKeys::CloudLandOn, 400, {"CloudLand10", "CloudLand50", "CloudLand100", "CloudLand200", "CloudLand400"}},
    };
    for (const CounterCase& c : cases) {
        // A new rig per row is needed because an unlock is requested only once. With a shared rig,
        // the row for 251 launches would give only Jump250Times, as the row for 101 had already
        // unlocked the first one.
        AchievementsRig r;
        r.t.engine().prefs().setInt(c.prefsKey, c.count);
        Achievements::checkCounter(c.prefsKey);
        EXPECT_EQ(r.requestedKeys(), c.requested) << c.prefsKey << " " << c.count;
    }
}

// The distance must be exceeded here too: 1000.0 requests nothing, 1000.5 requests the first key,
// and 5001 requests three keys at once.
TEST(Achievements, TheLongestFallUnlocksEveryDistancePassed) {
    const std::pair<float, Keys> cases[] = {
        {0.0f, {}},
        {1000.0f, {}},
        {1000.5f, {"Fall1000Meters"}},
        {5001.0f, {"Fall1000Meters", "Fall3000Meters", "Fall5000Meters"}},
        {20000.0f, {"Fall1000Meters", "Fall3000Meters", "Fall5000Meters", "Fall10000Meters"}},
    };
    for (const auto& [length, requested] : cases) {
        AchievementsRig r;
        r.t.engine().prefs().setFloat(PrefsKeys::TotalFallLength, length);
        Achievements::checkFall();
        EXPECT_EQ(r.requestedKeys(), requested) << length;
    }
}

// The argument is in seconds and must exceed the limit: 300 requests nothing, 301 gives SlowPoke5,
// and 1201 gives all three keys. It is passed in directly, so no preference has to be written
// first.
TEST(Achievements, ASlowCompletionUnlocksEveryDurationPassed) {
    const std::pair<float, Keys> cases[] = {
        {12.0f, {}},
        {300.0f, {}},
        {301.0f, {"SlowPoke5"}},
        {601.0f, {"SlowPoke5", "SlowPoke10"}},
        {1201.0f, {"SlowPoke5", "SlowPoke10", "SlowPoke20"}},
    };
    for (const auto& [seconds, requested] : cases) {
        AchievementsRig r;
        Achievements::checkSlowCompletion(seconds);
        EXPECT_EQ(r.requestedKeys(), requested) << seconds;
    }
}

struct CompletionCase {
    int level;
    bool damaged;
    Keys requested;
};

// Untouchable needs both a level above 40 and no damage: an undamaged level 40 gives only its
// milestone, 41 gives Untouchable, and a damaged 41 gives nothing. The lists are compared in
// order, so at 55 the milestone must come before Untouchable, and at 56 Untouchable must come
// before the stage.
TEST(Achievements, ACompletedLevelUnlocksItsMilestoneStageAndUntouchableAboveForty) {
    const CompletionCase cases[] = {
        {1, false, {"Level1Completed"}},
        {2, false, {}},
        {5, true, {"Level5Completed"}},
        {15, false, {"Level15Completed"}},
        {28, false, {"Stage1Complete"}},
        {40, false, {"Level40Complete"}},
        {41, false, {"Untouchable"}},
        {41, true, {}},
        {55, false, {"Level55Complete", "Untouchable"}},
        {55, true, {"Level55Complete"}},
        {56, false, {"Untouchable", "Stage2Complete"}},
        {84, true, {"Stage3Complete"}},
    };
    for (const CompletionCase& c : cases) {
        AchievementsRig r;
        Achievements::checkCompletion(c.level, c.damaged);
        EXPECT_EQ(r.requestedKeys(), c.requested) << "level " << c.level << (c.damaged ? " with a death" : "");
    }
}

TEST(Achievements, AnUnlockIsRequestedOnceButASignedOutPlayersRequestIsAskedAgain) {
    AchievementsRig r;
    Prefs& prefs = r.t.engine().prefs();
    prefs.setInt(PrefsKeys::JumpCount, 251);
    Achievements::checkCounter(PrefsKeys::JumpCount);
    // Repeating the check at the same count must add nothing. The later rise to 501 then adds only
    // Jump500Times, which makes three requests from three calls.
    Achievements::checkCounter(PrefsKeys::JumpCount);
    prefs.setInt(PrefsKeys::JumpCount, 501);
    Achievements::checkCounter(PrefsKeys::JumpCount);
    EXPECT_EQ(r.requestedKeys(), (Keys{"Jump100Times", "Jump250Times", "Jump500Times"}));
    EXPECT_EQ(Achievements::unlockedKeys(), (Keys{"Jump100Times", "Jump250Times", "Jump500Times"}));

    r.cloud.signedIn = false;
    // The earlier requests are cleared so that the next comparison sees only those made while
    // signed out. Both calls appear there, because a request made while signed out does not mark
    // the achievement as unlocked.
    r.cloud.requests.clear();
    Achievements::checkSlowCompletion(301);
    Achievements::checkSlowCompletion(301);
    EXPECT_EQ(r.requestedKeys(), (Keys{"SlowPoke5", "SlowPoke5"})) << "the services dropped the first request";
    EXPECT_FALSE(Achievements::find("SlowPoke5")->isUnlocked());
}

// The start scene with the game's own cloud game services, keeping their data in `cloud`.
struct SignedInRun {
    test::TestEngine t{{"ServicesSystem", "UiSystem", "LocaleSystem"}};

    // The static flags keep their values from earlier tests, so they are set back to those of a
    // fresh launch. The settings must be in place before scene 0 loads, since the load starts the
    // sign-in that uses them.
    explicit SignedInRun(const std::filesystem::path& cloud) {
        GameRemote::justOpen = GameRemote::HasInited = false;
        GameRemote::canSaveData = true;
        // Uses the game's own settings file, which holds the achievement identifiers, and
        // redirects only the cloud directory.
        ServiceSettings s = ServiceSettings::load(t.engine().asset("config/services.json"), {}, t.engine().assetsDir());
        s.cloudDir = cloud;
        Services::setSettings(s);
        t.engine().loadSceneNow(0);
        t.seconds(1); // signed in, and the cloud loaded
    }
    [[nodiscard]] bool toastShown() {
        for (const auto& o : t.scene().objects())
            if (o->name() == "ToastPanel") return o->activeInHierarchy();
        return false;
    }
};

TEST(Achievements, AnUnlockIsKeptInTheCloudDirectoryAndTheNextRunNeitherAsksNorAnnouncesItAgain) {
    // Declared outside both blocks so that the directory outlives each run and carries the cloud
    // data from the first to the second.
    test::TempDir cloud;
    {
        SignedInRun run(cloud.path());
        ASSERT_TRUE(Services::cloud().isSignedIn());
        run.t.engine().prefs().setInt(PrefsKeys::JumpCount, 101);
        Achievements::checkCounter(PrefsKeys::JumpCount);
        run.t.seconds(1);
        EXPECT_TRUE(run.toastShown());
        EXPECT_EQ(run.t.engine().find("ToastText")->getComponent<Text>()->getText(),
                  "Achievement unlocked: 100 launches");
    }
    std::ifstream in(cloud.path() / "cloud.json");
    const nlohmann::json saved = nlohmann::json::parse(in);
    // Compares the whole object, so an extra entry would fail the test as well as a missing one.
    EXPECT_EQ(saved["achievements"], nlohmann::json({{Achievements::find("Jump100Times")->id(), true}}));
    {
        SignedInRun run(cloud.path());
        EXPECT_EQ(Achievements::unlockedKeys(), Keys{"Jump100Times"});
        // The count is written again so that the check has a reason to ask: 101 is past the first
        // threshold, and only the unlock loaded from the cloud keeps the toast away.
        run.t.engine().prefs().setInt(PrefsKeys::JumpCount, 101);
        Achievements::checkCounter(PrefsKeys::JumpCount);
        run.t.seconds(1);
        EXPECT_FALSE(run.toastShown());
        EXPECT_EQ(run.t.engine().report()["achievements"], nlohmann::json({"Jump100Times"}));
    }
}

TEST(Achievements, ABurstChecksTheLostHeartsThenTheDeathsRightAfterEachIsCounted) {
    test::LivesRig r;
    test::RecordingCloud& cloud = (Services::reset(), test::RecordingCloud::install());
    // 46 plus the five hearts gives 51, just past 50. The 10 deaths below become 11 in the same
    // way, so a single burst crosses both thresholds.
    r.t.engine().prefs().setInt(PrefsKeys::BrokeHeartCount, 46); // the burst takes the five hearts
    r.t.engine().prefs().setInt(PrefsKeys::DiedCount, 10);
    r.burst();
    EXPECT_EQ(cloud.requests, (Keys{"BrokenHeart50Times", "Died10Times"}));
    // LivesRig does not reset the services, so the test has to remove the recorder itself.
    Services::reset();
}

} // namespace
} // namespace bq
