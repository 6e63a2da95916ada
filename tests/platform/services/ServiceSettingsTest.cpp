/*
 * Loads the service settings from a JSON file and checks which source wins for each value.
 * Built-in defaults come first, the file replaces what it mentions, and command-line options
 * override the file. The first test loads one file twice, without and with options, so the
 * difference shows what the options do. The second feeds in a row of bad files and expects one
 * logged error each, with the defaults still in place.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/CommandLine.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

TEST(ServiceSettings, TheFileSetsTheServicesAndTheCommandLineWins) {
    test::TempDir dir;
    std::ofstream(dir.path() / "services.json") << R"({"adUnits": {"androidInterstitial": "house-inter-2"},
        "remoteKey": "cfg", "remote": "config/r.json", "signIn": "declined", "ads": "no-fill",
        "remoteTimeoutSeconds": 2.5, "storeUrl": "https://store.example/bonquil",
        "achievements": {"SlowPoke5": {"android": "bq_slow5", "desktop": "SlowPoke5"}}})";
    // Empty options make the first load show the file's own effect.
    const Options none;
    const ServiceSettings s = ServiceSettings::load(dir.path() / "services.json", none, dir.path());
    EXPECT_EQ(s.androidInterstitialId, "house-inter-2");
    EXPECT_EQ(s.androidRewardId, "house-rewarded-test") << "what the file leaves out keeps its default";
    EXPECT_EQ(s.remoteKey, "cfg");
    // A relative source is joined to the directory given as the third argument, while the web
    // address in the second load is kept as it stands.
    EXPECT_EQ(s.remoteSource, (dir.path() / "config/r.json").string()) << "a file under the assets directory";
    EXPECT_EQ(s.signIn, ServiceSettings::SignIn::Declined);
    EXPECT_EQ(s.ads, ServiceSettings::Ads::NoFill);
    EXPECT_FLOAT_EQ(s.remoteTimeoutSeconds, 2.5f);
    EXPECT_EQ(s.achievementIds.at("SlowPoke5").at("android"), "bq_slow5");
    EXPECT_EQ(s.achievementIds.at("SlowPoke5").at("desktop"), "SlowPoke5");

    // The options contradict the file on purpose: it says declined and no-fill, so ok and
    // close-early can only come from here.
    const Options options =
        CommandLine::parse({"--sign-in", "ok", "--ads", "close-early", "--offline", "--remote", "https://r.example/x"});
    const ServiceSettings t = ServiceSettings::load(dir.path() / "services.json", options, dir.path());
    EXPECT_EQ(t.signIn, ServiceSettings::SignIn::Ok);
    EXPECT_EQ(t.ads, ServiceSettings::Ads::CloseEarly);
    EXPECT_TRUE(t.offline);
    EXPECT_EQ(t.remoteSource, "https://r.example/x");
}

TEST(ServiceSettings, ABadOrMissingFileIsOneErrorWithItsPlaceAndTheDefaults) {
    test::TempDir dir;
    struct Case {
        const char* text; // nullptr: no file
        const char* expect;
    };
    // The cases go from the whole file to single values: absent, not JSON, not an object, then a
    // wrong choice, type, range or shape. An error under achievements is named by its full path,
    // such as achievements.Untouchable.ios, so the message leads to the entry.
    for (const Case& c :
         {Case{nullptr, "cannot be read"}, Case{"{\"ads\": \n fill}", "line 2"}, Case{"[1]", "expected a JSON object"},
          Case{R"({"ads": "sometimes"})", "\"ads\" should be one of"},
          Case{R"({"adUnits": {"iosBanner": 3}})", "\"iosBanner\" should be a string"},
          Case{R"({"remoteTimeoutSeconds": -1})", "\"remoteTimeoutSeconds\""},
          Case{R"({"achievements": {"Untouchable": "bq_untouchable"}})", "\"achievements.Untouchable\" should be"},
          Case{R"({"achievements": {"Untouchable": {"ios": ""}}})", "\"achievements.Untouchable.ios\""}}) {
        const auto file = dir.path() / "services.json";
        // All cases share one file name, so the file of the case before must go, or a case without
        // text would still find one.
        std::filesystem::remove(file);
        if (c.text) std::ofstream(file) << c.text;
        // A new capture for each case keeps the count of one error from including earlier cases.
        test::LogCapture log;
        const ServiceSettings s = ServiceSettings::load(file, Options{}, dir.path());
        EXPECT_EQ(log.count(LogLevel::Error), 1) << (c.text ? c.text : "no file");
        EXPECT_TRUE(log.contains(c.expect)) << (c.text ? c.text : "no file");
        EXPECT_TRUE(log.contains("services.json"));
        // The case with the unknown ads value also ends with Fill, so a value that is refused
        // leaves the default untouched.
        EXPECT_EQ(s.ads, ServiceSettings::Ads::Fill) << "the built-in settings";
        EXPECT_EQ(s.androidInterstitialId, "house-interstitial-test");
    }
}

} // namespace
} // namespace bq
