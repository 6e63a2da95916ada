// The start-up as a tester drives it: the real game, each failure forced by a switch, and a tap
// on the play control after the five-second fallback. Whatever failed, the game goes on.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/GameRun.hpp"
#include "support/LocalHttpServer.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// The play control's centre on the 1280x720 headless screen, tapped after the fallback.
constexpr const char* kTapPlay = R"({"events": [
  {"t": 6.0, "type": "down", "x": 640, "y": 400, "space": "screen"},
  {"t": 6.1, "type": "up", "x": 640, "y": 400, "space": "screen"}]})";

// Runs the game headless in dir with a scripted tap on play, and returns its status, output and
// report. The default of 480 frames has to carry the run past the tap at 6.0 to 6.1 s, because
// expectPlayable looks for what that tap led to. The two callers that pass a smaller count check
// no scene.
test::GameRun play(const test::TempDir& dir, const std::string& args, int frames = 480) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the game opens the script.
    std::ofstream(dir.path() / "tap.json") << kTapPlay;
    std::vector<std::string> all = {"--input", (dir.path() / "tap.json").string(), "--frames", std::to_string(frames)};
    for (std::string& w : test::words(args))
        all.push_back(std::move(w));
    return test::runHeadless(dir, all);
}

// The game stayed playable: the tap led on to the level selection, and the saved progress is whole.
void expectPlayable(const test::GameRun& r, const std::string& what) {
    // Status and report type come first because the checks below index into the report, and the
    // game's output goes into the message to show why a run ended badly.
    ASSERT_EQ(r.status, 0) << what << "\n" << r.output;
    ASSERT_TRUE(r.report.is_object()) << what;
    // Index 1 is the level selection; a run whose tap did nothing would still be in the scene it
    // started in.
    EXPECT_EQ(r.report["scene"]["buildIndex"], 1) << what << ": the play control was not released or led nowhere";
    // A missing key reads as 0, so a wiped save fails here just as a lowered one does. The 7 is
    // the value withSavedProgress writes.
    EXPECT_GE(r.report["prefs"].value("levelReached", 0), 7) << what << ": saved progress was lost";
}

// Has to be called before play, so that the save is in the directory when the game starts;
// expectPlayable relies on the 7.
void withSavedProgress(const test::TempDir& dir) {
    std::ofstream(dir.path() / "prefs.json") << R"({"levelReached": 7})";
}

TEST(StartUpFaults, NoConnectionOrAFailedSignInStillLeadsToPlay) {
    struct Case {
        const char* args;
        bool signedIn;
    };
    for (const Case& c : {Case{"--offline", false}, Case{"--sign-in declined", false}, Case{"--sign-in fail", false},
                          Case{"--sign-in silent", false}, Case{"--sign-in ok", true}}) {
        // A new directory for each case keeps one run's save out of the next, which is also why
        // the session count below is 1 each time.
        test::TempDir dir;
        withSavedProgress(dir);
        const test::GameRun r = play(dir, c.args);
        expectPlayable(r, c.args);
        EXPECT_EQ(r.report["services"]["signedIn"], c.signedIn) << c.args;
        // Expected true for "ok", through signedIn, and for "silent", through the comparison;
        // "--offline", "declined" and "fail" expect false. The std::string makes this compare
        // text, since == on two const char pointers would compare addresses.
        EXPECT_EQ(r.report["services"]["canSaveData"], c.signedIn || std::string(c.args) == "--sign-in silent")
            << c.args << ": only a sign-in that failed switches cloud saving off";
        EXPECT_EQ(r.report["services"]["sessionCount"], 1) << c.args;
    }
}

TEST(StartUpFaults, EveryRemoteFaultKeepsTheAuthoredRecordAndShowsNoPrompt) {
    for (const char* fault : {"missing", "invalid", "throttled", "pending", "dependency"}) {
        test::TempDir dir;
        withSavedProgress(dir);
        // All five faults have to look the same from outside: no data counted as received, no
        // forced update, and the checkpoint value still at its authored 5.
        const test::GameRun r = play(dir, std::string("--remote-fault ") + fault);
        expectPlayable(r, fault);
        EXPECT_EQ(r.report["services"]["gettedData"], false) << fault;
        EXPECT_EQ(r.report["services"]["prompts"]["force"], false) << fault;
        EXPECT_EQ(r.report["services"]["remote"]["canShowAdsCheckPoint"], 5) << fault << ": the authored record stays";
    }
}

TEST(StartUpFaults, ARemoteRecordFromALocalServerAnswersOrFailsCleanly) {
    {
        // The value of "config" is itself JSON held in a string, hence the escaped quotes: the
        // answer is parsed once for the envelope and once for the record inside.
        test::LocalHttpServer server(test::LocalHttpServer::Mode::Answer,
                                     R"({"config": "{\"appVersionBelow\": \"1.0.1\", \"isUseForceUpdate\": true}"})");
        test::TempDir dir;
        withSavedProgress(dir);
        // This part checks only the remote record, so it runs 120 frames and does not use
        // expectPlayable, which needs the tap.
        const test::GameRun r = play(dir, "--remote " + server.url(), 120);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.report["services"]["gettedData"], true);
        // The versions compare as whole numbers: "1.0.1" counts as 101, and 100 is below it, so
        // the prompt is forced.
        EXPECT_EQ(r.report["services"]["prompts"]["force"], true) << "101 is above the installed 100";
        EXPECT_EQ(r.report["services"]["remote"]["canShowAds"], true) << "a missing member keeps the authored value";
        EXPECT_EQ(r.report["services"]["remote"]["canShowAdsNext"], 3) << "a missing member keeps the authored value";
    }
    // Two ways of getting no usable record: a reply that is not JSON, and a server in its silent
    // mode. Both run the full 480 frames, because play has to be released and tapped without the
    // data.
    for (auto mode : {test::LocalHttpServer::Mode::Answer, test::LocalHttpServer::Mode::Silent}) {
        test::LocalHttpServer server(mode, "<html>garbage</html>");
        test::TempDir dir;
        withSavedProgress(dir);
        const test::GameRun r = play(dir, "--remote " + server.url());
        expectPlayable(r, mode == test::LocalHttpServer::Mode::Silent ? "silent server" : "garbage");
        EXPECT_EQ(r.report["services"]["gettedData"], false);
    }
}

TEST(StartUpFaults, AdvertsThatFailOrCloseEarlyLetTheGameGoOn) {
    struct Case {
        const char* args;
        const char* line;
        int rewardedShown;
    };
    // "close-early" is the one case that expects a rewarded video to have been shown; in the
    // others none gets on screen. No case earns a reward.
    for (const Case& c : {Case{"--ads no-fill --show-ad interstitial", "tester's interstitial: the game goes on", 0},
                          Case{"--ads no-fill --show-ad rewarded", "tester's rewarded video: no reward", 0},
                          Case{"--ads show-fail --show-ad rewarded", "tester's rewarded video: no reward", 0},
                          Case{"--ads close-early --show-ad rewarded", "tester's rewarded video: no reward", 1},
                          Case{"--ads off --show-ad rewarded", "tester's rewarded video: no reward", 0}}) {
        test::TempDir dir;
        withSavedProgress(dir);
        const test::GameRun r = play(dir, c.args);
        expectPlayable(r, c.args);
        EXPECT_NE(r.output.find(c.line), std::string::npos) << c.args;
        std::size_t n = 0;
        // Starting again at at + 1 finds each later occurrence, so a callback that ran twice would
        // give n = 2 and fail, which the find above alone would let through.
        for (std::size_t at = r.output.find(c.line); at != std::string::npos; at = r.output.find(c.line, at + 1))
            ++n;
        EXPECT_EQ(n, 1u) << c.args << ": the callback runs exactly once";
        EXPECT_EQ(r.report["services"]["ads"]["rewardedShown"], c.rewardedShown) << c.args;
        EXPECT_EQ(r.report["services"]["ads"]["rewardsEarned"], 0) << c.args;
    }
}

TEST(StartUpFaults, ABadSettingsSwitchIsAUsageError) {
    test::TempDir dir;
    // Status 2 tells a rejected switch from a run that ended normally with 0. One frame is enough,
    // and the directory can be shared because no saved progress is checked.
    for (const char* args : {"--ads sometimes", "--sign-in maybe", "--remote-fault all", "--show-ad banner"})
        EXPECT_EQ(play(dir, args, 1).status, 2) << args;
}

} // namespace
} // namespace bq
