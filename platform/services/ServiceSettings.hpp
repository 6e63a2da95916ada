#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace bq {

class Options;

/// How the local service providers behave: the settings of `assets/config/services.json`,
/// with the testers' switches of the command line laid over them (the command line wins).
struct ServiceSettings {
    enum class SignIn { Ok, Declined, Fail, Silent };
    enum class Ads { Fill, NoFill, ShowFail, CloseEarly, Off };
    enum class RemoteFault { None, Missing, Invalid, Throttled, Pending, Dependency };

    // Advert units of our house network; a published build sets its own.
    std::string androidBannerId = "house-banner-test";
    std::string androidInterstitialId = "house-interstitial-test";
    std::string androidRewardId = "house-rewarded-test";
    std::string iosBannerId = "house-banner-test-ios";
    std::string iosInterstitialId = "house-interstitial-test-ios";
    std::string iosRewardId = "house-rewarded-test-ios";

    std::string remoteKey = "config";
    /// A JSON file (relative to the assets directory unless absolute) or an http(s) address;
    /// empty: no remote record is published.
    std::string remoteSource;
    RemoteFault remoteFault = RemoteFault::None;
    float remoteTimeoutSeconds = 10.0f;

    std::string storeUrl;
    std::map<std::string, std::string> links;  // settings panel links by name
    std::map<std::string, std::string> social; // social pages by name
    /// Each achievement's identifier on the cloud game services, by key and then by platform
    /// ("android", "ios", "desktop").
    std::map<std::string, std::map<std::string, std::string>> achievementIds;

    bool offline = false;
    SignIn signIn = SignIn::Ok;
    Ads ads = Ads::Fill;
    /// Where the cloud game services keep the player's data; empty: `cloud/` in the data directory.
    std::filesystem::path cloudDir;
    /// A message the messaging service delivers a few seconds after start; empty: none.
    std::filesystem::path pushMessageFile;

    /// The application's version string (the build's project version).
    std::string appVersion = BONQUIL_VERSION;

    /// Reads `file` (a missing or bad one: one error naming it and the place, defaults kept),
    /// then applies the switches of `options`. Relative paths of the file are read from `assetsDir`.
    [[nodiscard]] static ServiceSettings load(const std::filesystem::path& file, const Options& options,
                                              const std::filesystem::path& assetsDir);
};

} // namespace bq
