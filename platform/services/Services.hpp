#pragma once
#include <memory>
#include <string>

#include "platform/services/AnalyticsService.hpp"

namespace bq {

class AdNetwork;
class CloudGameService;
class MessagingService;
class RemoteConfigService;
class ReviewService;
class SocialService;
struct ServiceSettings;

/// The online services the game talks to, each behind its interface. Providers are made on
/// first use from the running engine's data directory and `assets/config/services.json`;
/// tests may install their own.
class Services {
public:
    [[nodiscard]] static AnalyticsService& analytics();
    static void setAnalytics(std::unique_ptr<AnalyticsService> provider);

    [[nodiscard]] static const ServiceSettings& settings();
    static void setSettings(const ServiceSettings& settings);
    [[nodiscard]] static RemoteConfigService& remoteConfig();
    static void setRemoteConfig(std::unique_ptr<RemoteConfigService> provider);
    [[nodiscard]] static CloudGameService& cloud();
    static void setCloud(std::unique_ptr<CloudGameService> provider);
    [[nodiscard]] static AdNetwork& ads();
    static void setAds(std::unique_ptr<AdNetwork> provider);
    [[nodiscard]] static MessagingService& messaging();
    [[nodiscard]] static SocialService& social();
    [[nodiscard]] static ReviewService& review();

    /// Network reachability (the `--offline` switch takes it away).
    [[nodiscard]] static bool isReachable();
    /// Opens an address in the platform's browser or store (never through a shell); a headless
    /// run only logs it. Returns false when it could not be opened.
    static bool openUrl(const std::string& url);
    /// What a share sheet gets: the game puts its store address in the text.
    struct Shared {
        std::string subject, title, text;
    };
    /// The system share sheet of this platform: the text goes to the clipboard (a headless run
    /// only logs it). Returns false when the clipboard refused it.
    static bool share(const Shared& what);
    /// The last thing shared in this run (tests, the report).
    [[nodiscard]] static const Shared& lastShared();
    /// The cloud directory in use.
    [[nodiscard]] static std::string cloudDir();

    /// Drops every provider and what their queue still held (the engine shuts down).
    static void reset();
};

} // namespace bq
