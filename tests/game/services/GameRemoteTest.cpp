/*
 * Runs the start scene on a test engine and follows GameRemote through a launch: holding and
 * releasing the play control, signing in to the cloud, reconciling the reached level, taking over
 * the remote record and showing update prompts or the rating dialog. The Start fixture resets
 * GameRemote's static flags, applies the service settings and only then loads the scene, since
 * start-up acts on all of them. After that nothing moves until a test advances frames or seconds.
 * Static flags outlive an engine, while preferences are set anew for each one, so tests of several
 * runs or devices share only a cloud directory.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/common/PrefsKeys.hpp"
#include "game/services/GameRemote.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/services/CloudGameService.hpp"
#include "platform/services/ReviewDialog.hpp"
#include "platform/services/ReviewService.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "support/TestEngine.hpp"
#include "support/ThreadWait.hpp"

namespace bq {
namespace {

// The start scene on a headless engine, its services set as a tester would set them.
struct Start {
    // Order matters: flags, settings and the reached level must be in place before the scene
    // loads. The flags are static, so values from an earlier test would make this look like a
    // later visit of the same run. Without a cloud directory the save lives under this engine's
    // data directory; pass one to let it outlast the fixture. A negative level leaves the
    // preference unset, while 0 is written.
    explicit Start(ServiceSettings s = {}, const std::filesystem::path& cloud = {}, int levelReached = -1)
        : t({"ServicesSystem", "UiSystem", "LocaleSystem"}) {
        GameRemote::justOpen = GameRemote::HasInited = false;
        GameRemote::canSaveData = true;
        s.cloudDir = cloud.empty() ? t.dataDir() / "cloud" : cloud;
        Services::setSettings(s);
        if (levelReached >= 0) prefs().setInt(PrefsKeys::levelReached, levelReached);
        t.engine().loadSceneNow(0);
    }
    Prefs& prefs() { return t.engine().prefs(); }
    GameRemote& remote() { return GameRemote::Instance(); }
    // Neither lookup is checked, so ask only for a control that is present in the scene.
    Button& button(const char* name) { return *t.engine().find(name)->getComponent<Button>(); }
    // Absent and inactive both count as not shown.
    bool fakeShown() {
        SceneObject* o = t.engine().find("TapToPlayFake");
        return o && o->activeInHierarchy();
    }
    // Frames until the worker's record has been taken over (or it clearly will not come).
    bool waitForRecord() {
        // Each poll runs a frame, because the main thread takes the record over during frames;
        // waiting alone would never see it. Gives false when the time limit passes first.
        return test::waitFor(
            [this] {
                t.frames(1);
                return remote().gotData();
            },
            5.0);
    }

    // Owned by the fixture, so closing a Start's block ends that run before the next one begins.
    test::TestEngine t;
};

TEST(GameRemote, TheLaunchIsCountedAndThePlayControlHeldOncePerRun) {
    Start s;
    // No frame has been advanced yet, so this is the state that loading the scene leaves behind.
    EXPECT_FALSE(s.button("TapToPlay").interactable) << "held while start-up runs";
    EXPECT_TRUE(s.fakeShown());
    EXPECT_EQ(s.prefs().getInt(PrefsKeys::SessionCount), 1);
    s.t.seconds(1);
    EXPECT_TRUE(Services::cloud().isSignedIn());
    EXPECT_TRUE(s.button("TapToPlay").interactable) << "released once signed in";
    EXPECT_FALSE(s.fakeShown());
    EXPECT_FALSE(s.t.engine().find("LoginButton")) << "the sign-in control hides once signed in";
    EXPECT_EQ(s.prefs().getInt(PrefsKeys::declinedLogin), 0);

    // The static flags are left alone here, which is what makes this a second visit and not a new
    // launch.
    s.t.engine().loadSceneNow(0); // back to the start scene in the same run
    EXPECT_EQ(s.prefs().getInt(PrefsKeys::SessionCount), 1);
    EXPECT_TRUE(s.button("TapToPlay").interactable) << "not held a second time";
    EXPECT_EQ(s.t.engine().findObjectsOfType<GameRemote>(true).size(), 1u) << "one instance, kept across loads";
}

TEST(GameRemote, ATapOnThePlaceholderStartsTheGameOnceTheCloudAnswers) {
    // Any answer, even a refusal or an error, must release the play control and replay the tap
    // made while it was held.
    for (auto mode : {ServiceSettings::SignIn::Ok, ServiceSettings::SignIn::Declined, ServiceSettings::SignIn::Fail}) {
        ServiceSettings settings;
        settings.signIn = mode;
        Start s(settings);
        test::LogCapture log;
        // Pressed before any time passes, so the tap comes while the placeholder still covers the
        // real control.
        s.button("TapToPlayFake").press();
        s.t.seconds(1);
        // The play control changes to the level selection behind the covering transition.
        EXPECT_TRUE(log.contains("Play bubbles")) << static_cast<int>(mode);
    }
}

TEST(GameRemote, WhenTheCloudNeverAnswersTheFallbackReleasesThePlayControlWithoutTheTap) {
    ServiceSettings settings;
    settings.signIn = ServiceSettings::SignIn::Silent;
    Start s(settings);
    test::LogCapture log;
    s.button("TapToPlayFake").press();
    // The fallback is bracketed: at 4.5 seconds the control is still held, and one second later,
    // at 5.5, it must be free.
    s.t.seconds(4.5f);
    EXPECT_FALSE(s.button("TapToPlay").interactable);
    s.t.seconds(1);
    EXPECT_TRUE(s.button("TapToPlay").interactable);
    EXPECT_FALSE(s.fakeShown());
    EXPECT_FALSE(log.contains("play: loading")) << "the fallback does not replay the tap";
    EXPECT_TRUE(GameRemote::canSaveData) << "no answer is not a failed sign-in";
}

TEST(GameRemote, ADeclinedSignInIsRememberedAndTheNextRunSkipsTheCloud) {
    test::TempDir cloud;
    ServiceSettings declined;
    declined.signIn = ServiceSettings::SignIn::Declined;
    {
        Start s(declined, cloud.path());
        s.t.seconds(1);
        EXPECT_EQ(s.prefs().getInt(PrefsKeys::declinedLogin), 1);
        EXPECT_FALSE(GameRemote::canSaveData);
        EXPECT_TRUE(s.button("TapToPlay").interactable);
    }
    // The same device again: its preferences remember, and the control is free at once.
    {
        // Built by hand because the stored refusal has to be there before the scene loads, and
        // Start can preset only the reached level. The settings would let a sign-in succeed, so
        // staying signed out comes from the stored preference.
        test::TestEngine t({"ServicesSystem", "UiSystem", "LocaleSystem"});
        GameRemote::justOpen = GameRemote::HasInited = false;
        t.engine().prefs().setInt(PrefsKeys::declinedLogin, 1);
        ServiceSettings ok;
        ok.cloudDir = cloud.path();
        Services::setSettings(ok);
        t.engine().loadSceneNow(0);
        // Two frames, not a second: no cloud answer is waited for.
        t.frames(2);
        EXPECT_TRUE(t.engine().find("TapToPlay")->getComponent<Button>()->interactable);
        EXPECT_FALSE(GameRemote::canSaveData);
        EXPECT_FALSE(Services::cloud().isSignedIn()) << "the cloud is not asked";
    }
}

TEST(GameRemote, TwoDevicesOfOnePlayerReconcileTheReachedLevel) {
    test::TempDir cloud;
    // Reads the saved file itself, not the service's memory, so it shows what another device would
    // find. A save without the member gives -1.
    auto cloudLevel = [&] {
        std::ifstream in(cloud.path() / "cloud.json");
        return nlohmann::json::parse(in).value("SavedLevel", -1);
    };
    {
        // The higher level wins each time: an empty cloud takes 12 from the first device, then 12
        // against a local 9 gives 12, and 5 against 9 gives 9, which is also written back.
        Start deviceA({}, cloud.path(), 12);
        deviceA.t.seconds(2);
    }
    EXPECT_EQ(cloudLevel(), 12);
    {
        Start deviceB({}, cloud.path(), 9); // cloud 12, local 9
        deviceB.t.seconds(2);
        EXPECT_EQ(deviceB.prefs().getInt(PrefsKeys::levelReached), 12);
        EXPECT_EQ(Services::cloud().savedLevel(), 12);
    }
    // Replaces the save between runs, with no engine alive that could write over it.
    std::ofstream(cloud.path() / "cloud.json") << R"({"SavedLevel": 5})";
    {
        Start deviceB({}, cloud.path(), 9); // cloud 5, local 9
        deviceB.t.seconds(2);
        EXPECT_EQ(deviceB.prefs().getInt(PrefsKeys::levelReached), 9) << "a lower cloud never lowers local progress";
    }
    EXPECT_EQ(cloudLevel(), 9) << "the cloud is raised and saved";
}

TEST(GameRemote, ADamagedCloudFileIsKeptAsideAndTheLocalProgressStays) {
    test::TempDir cloud;
    // The closing brace is missing, as in a file cut off while being written, so it cannot be
    // parsed even though a level can be read in it.
    std::ofstream(cloud.path() / "cloud.json") << "{\"SavedLevel\": 1";
    test::LogCapture log;
    {
        Start s({}, cloud.path(), 6);
        s.t.seconds(2);
        EXPECT_EQ(s.prefs().getInt(PrefsKeys::levelReached), 6);
    }
    EXPECT_TRUE(log.contains("cloud save"));
    bool kept = false;
    // A search pinned to position 0 is a prefix test. What follows the prefix is left open, so the
    // test does not depend on how the kept copy is numbered.
    for (const auto& e : std::filesystem::directory_iterator(cloud.path()))
        kept |= e.path().filename().string().rfind("cloud.json.damaged-", 0) == 0;
    EXPECT_TRUE(kept);
}

TEST(GameRemote, VersionsCompareNumberByNumber) {
    struct Case {
        const char* a;
        const char* b;
        int order; // -1: a is older, 0: the same, 1: a is newer
    };
    for (const Case& c : {Case{"1.2.0", "1.3", -1}, Case{"1.2", "1.1.5", 1}, Case{"1.2", "1.2.0", 0},
                          Case{"1.10", "1.9", 1}, Case{"2", "1.99.99", 1}, Case{"1", "1.0.0", 0}, Case{"0.9", "1", -1},
                          Case{"1.2.0.1", "1.2", 1}, Case{"1.0.0", "1.0.1", -1}, Case{"10.0.1", "10.0.1", 0}}) {
        const auto a = GameRemote::VersionParts(c.a);
        const auto b = GameRemote::VersionParts(c.b);
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        // Only the sign of the comparison is relied on, not its size. Swapping the arguments must
        // flip it, and equal versions must give 0 both ways.
        const auto sign = [](int v) { return (v > 0) - (v < 0); };
        EXPECT_EQ(sign(GameRemote::CompareVersions(*a, *b)), c.order) << c.a << " against " << c.b;
        EXPECT_EQ(sign(GameRemote::CompareVersions(*b, *a)), -c.order) << c.b << " against " << c.a;
    }
    // Text that is not plain numbers joined by single dots gives no parts at all, and neither does
    // a number too large for a 32-bit int.
    for (const char* notAVersion : {"", "1.2b", "-1", "1..2", ".1", "1.", "1.-2", " 1", "+1", "99999999999"})
        EXPECT_FALSE(GameRemote::VersionParts(notAVersion)) << '"' << notAVersion << '"';
}

TEST(GameRemote, TheDaysSinceTheStoredDayCrossANewYear) {
    struct Case {
        int last, today, daysInLastYear, since;
    };
    // A today smaller than the stored day means the year has turned: 364 to 2 in a 365-day year is
    // 365 - 364 + 2 = 3. The length of the old year matters, since 364 to 1 also gives 3 when that
    // year had 366 days.
    for (const Case& c : {Case{100, 103, 365, 3}, Case{100, 102, 365, 2}, Case{364, 364, 365, 0}, Case{364, 2, 365, 3},
                          Case{364, 1, 366, 3}, Case{366, 1, 366, 1}})
        EXPECT_EQ(GameRemote::DaysSince(c.last, c.today, c.daysInLastYear), c.since) << c.last << " to " << c.today;
}

TEST(GameRemote, TheUpdatePromptsFollowTheRecord) {
    struct Case {
        const char* installed;
        const char* record;
        bool force, soft;
    };
    // The forced prompt needs its switch and an installed version older than appVersionBelow; the
    // optional one needs its own switch and a version older than appVersionNewest. In the third
    // row 1.2 equals 1.2.0, so nothing is forced, but it is older than 1.2.0.1. The two are
    // independent and can both show. A bound that is no version, such as "one", prompts nobody,
    // though the record is still taken over.
    const Case cases[] = {
        {"1.2.0", R"({"appVersionBelow": "1.3", "isUseForceUpdate": true})", true, false},
        {"1.2", R"({"appVersionNewest": "1.1.5", "isSoftForceUpdate": true})", false, false},
        {"1.2", R"({"appVersionBelow": "1.2.0", "isUseForceUpdate": true, "appVersionNewest": "1.2.0.1",
                    "isSoftForceUpdate": true})",
         false, true},
        {"1.0.0", R"({"appVersionBelow": "1.0.1", "isUseForceUpdate": true, "updateDesBelow": "Update!"})", true,
         false},
        {"1.0.0", R"({"appVersionBelow": "1.0.1", "isUseForceUpdate": false})", false, false},
        {"1.0.0", R"({"appVersionNewest": "1.0.1", "isSoftForceUpdate": true, "dayForDelayShow": 3})", false, true},
        {"1.0.0", R"({"appVersionBelow": "1.0.1", "isUseForceUpdate": true, "appVersionNewest": "1.0.1",
                      "isSoftForceUpdate": true})",
         true, true},
        {"1.0.0", R"({"appVersionBelow": "one", "isUseForceUpdate": true})", false, false},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        ServiceSettings settings;
        settings.appVersion = c.installed;
        settings.remoteSource = (dir.path() / "remote.json").string();
        // The record goes in as a string, so dump escapes it and the file holds JSON text inside
        // JSON. It must be written before Start, whose scene load leads to the fetch.
        std::ofstream(settings.remoteSource) << nlohmann::json{{"config", c.record}}.dump();
        Start s(settings);
        ASSERT_TRUE(s.waitForRecord()) << c.record;
        s.t.frames(2);
        EXPECT_EQ(s.remote().forcePromptShown(), c.force) << c.installed << " " << c.record;
        EXPECT_EQ(s.remote().softPromptShown(), c.soft) << c.installed << " " << c.record;
    }
}

TEST(GameRemote, TheOptionalPromptWaitsItsDaysShowsTheRecordsTextAndCanBeDismissed) {
    ServiceSettings settings;
    settings.appVersion = "1.0.0";
    test::TempDir dir;
    settings.remoteSource = (dir.path() / "remote.json").string();
    std::ofstream(settings.remoteSource)
        << nlohmann::json{{"config", R"({"appVersionNewest": "1.0.1", "isSoftForceUpdate": true, "dayForDelayShow": 3,
                       "updateDesNewest": "New levels!"})"}}
               .dump();
    Start s(settings);
    // tm_yday counts from 0, so adding 1 makes 1 January day 1, the form the preference is stored
    // in.
    const int today = [] {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        return tm.tm_yday + 1;
    }();
    // Set after the scene load but before any frame runs, so it is in place when the record
    // arrives and the prompt is decided.
    s.prefs().setInt(PrefsKeys::LastDayShowSoft, today); // allowed today already
    ASSERT_TRUE(s.waitForRecord());
    s.t.frames(2);
    EXPECT_FALSE(s.remote().softPromptShown()) << "0 days since: not again";
    EXPECT_FALSE(s.remote().softAllowed());
    s.prefs().setInt(PrefsKeys::LastDayShowSoft, 0);
    // Called directly because the check that came with the record has already been made and held
    // the prompt back.
    s.remote().CheckForUpdateGame();
    EXPECT_TRUE(s.remote().softPromptShown());
    // Showing the prompt stores today, which starts the waiting days again.
    EXPECT_EQ(s.prefs().getInt(PrefsKeys::LastDayShowSoft), today) << "the day is stored in the key's format";
    EXPECT_EQ(s.t.engine().find("Description")->getComponent<Text>()->text, "New levels!");
    s.button("Later").press();
    EXPECT_FALSE(s.remote().softPromptShown());
}

} // namespace
} // namespace bq

namespace bq {
namespace {

TEST(GameRemote, TheReviewFlowShowsTheRatingDialogOnceAndAStarClosesIt) {
    Start s;
    test::LogCapture log;
    // The second request comes while the first is still under way and must not open another
    // dialog.
    s.remote().RequestReview();
    s.remote().RequestReview();
    s.t.seconds(0.5f);
    ReviewDialog* dialog = Services::review().dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(s.t.engine().findObjectsOfType<ReviewDialog>().size(), 1u) << "one dialog at a time";
    dialog->choose(4);
    s.t.frames(1);
    // Asks the service again instead of using the old pointer, since the dialog may be destroyed
    // once a star is chosen.
    EXPECT_FALSE(Services::review().dialog());
    EXPECT_TRUE(log.contains("rated 4 stars"));
}

} // namespace
} // namespace bq
