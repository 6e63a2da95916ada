/*
 * Holds one slot for each service in a function-local static and fills it on first use, mostly
 * from the settings, which are themselves loaded on first use. A setter replaces the slot's
 * provider and destroys the old one, so references handed out earlier must not be kept across a
 * setter or reset(). ServicesSystem ties this to the engine: it delivers queued answers each frame
 * and calls reset() when it is destroyed. Opening addresses and sharing text need no provider and
 * go to SDL directly, or only to the log when there is no engine or it is headless.
 */
#include "platform/services/Services.hpp"

#include <SDL.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/services/CrashReporter.hpp"
#include "platform/services/HouseAdNetwork.hpp"
#include "platform/services/LocalAnalytics.hpp"
#include "platform/services/LocalCloudGameService.hpp"
#include "platform/services/LocalRemoteConfig.hpp"
#include "platform/services/MainThreadQueue.hpp"
#include "platform/services/MessagingService.hpp"
#include "platform/services/ReviewService.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/SocialService.hpp"

namespace bq {
namespace {

struct Slots {
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<ServiceSettings> settings;
    std::unique_ptr<RemoteConfigService> remote;
    std::unique_ptr<CloudGameService> cloud;
    std::unique_ptr<AdNetwork> ads;
    std::unique_ptr<MessagingService> messaging;
    std::unique_ptr<SocialService> social;
    std::unique_ptr<ReviewService> review;
};

// Made on the first call, so the slots can be used from anywhere without depending on the order in
// which other statics are initialised.
Slots& slots() {
    static Slots s;
    return s;
}

// Gives an empty path when no engine runs or it has no data directory, instead of a bare file name
// that would land in the working directory.
std::filesystem::path dataFile(const char* name) {
    Engine* e = Engine::tryCurrent();
    if (!e || e->config().dataDir.empty()) return {};
    return e->config().dataDir / name;
}

// Providers belong to one engine run: dropped when it shuts down. Their answers reach the
// game at the start of each frame.
class ServicesSystem : public EngineSystem {
public:
    explicit ServicesSystem(Engine& engine) {
        // Crash reports need a place to go, so the reporter is installed only when there is a data
        // directory.
        if (!engine.config().dataDir.empty()) CrashReporter::install(engine.config().dataDir);
    }
    ~ServicesSystem() override { Services::reset(); }
    const char* systemName() const override { return "ServicesSystem"; }
    // Unscaled time keeps delayed answers arriving while the game's time scale is zero.
    void pollInput() override { MainThreadQueue::drain(Time::unscaledTime()); }
};
BQ_SYSTEM(ServicesSystem, 900);

} // namespace

AnalyticsService& Services::analytics() {
    auto& slot = slots().analytics;
    if (!slot) slot = std::make_unique<LocalAnalytics>(dataFile("analytics.jsonl"));
    return *slot;
}

void Services::setAnalytics(std::unique_ptr<AnalyticsService> provider) { slots().analytics = std::move(provider); }

const ServiceSettings& Services::settings() {
    auto& slot = slots().settings;
    // The file is read once and the result kept. Without an engine the plain defaults are stored,
    // and they stay in the slot even if an engine starts later, until setSettings() or reset().
    if (!slot) {
        Engine* e = Engine::tryCurrent();
        if (e)
            slot = std::make_unique<ServiceSettings>(
                ServiceSettings::load(e->asset("config/services.json"), e->config().options, e->assetsDir()));
        else
            slot = std::make_unique<ServiceSettings>();
    }
    return *slot;
}

// Stores a copy. Providers that already exist are not rebuilt, so settings meant to shape one must
// be set before its first use.
void Services::setSettings(const ServiceSettings& settings) {
    slots().settings = std::make_unique<ServiceSettings>(settings);
}

RemoteConfigService& Services::remoteConfig() {
    auto& slot = slots().remote;
    if (!slot) {
        // Asking for settings() here may load the file. That fills another slot of the same
        // struct, so the `slot` reference stays valid.
        const ServiceSettings& s = settings();
        slot = std::make_unique<LocalRemoteConfig>(s.remoteSource, s.remoteFault, s.remoteTimeoutSeconds, s.remoteKey,
                                                   !s.offline);
    }
    return *slot;
}

void Services::setRemoteConfig(std::unique_ptr<RemoteConfigService> provider) { slots().remote = std::move(provider); }

// A directory from the settings wins, then "cloud" in the data directory, then an empty string
// when there is neither. The cloud and social services both take their directory from here, so
// they share it.
std::string Services::cloudDir() {
    const ServiceSettings& s = settings();
    if (!s.cloudDir.empty()) return s.cloudDir.string();
    const std::filesystem::path data = dataFile("cloud");
    return data.empty() ? std::string() : data.string();
}

CloudGameService& Services::cloud() {
    auto& slot = slots().cloud;
    if (!slot) {
        const ServiceSettings& s = settings();
        // Without a connection the sign-in cannot reach the services: it fails.
        slot =
            std::make_unique<LocalCloudGameService>(cloudDir(), s.offline ? ServiceSettings::SignIn::Fail : s.signIn);
    }
    return *slot;
}

void Services::setCloud(std::unique_ptr<CloudGameService> provider) { slots().cloud = std::move(provider); }

AdNetwork& Services::ads() {
    auto& slot = slots().ads;
    if (!slot) slot = std::make_unique<HouseAdNetwork>(settings().ads);
    return *slot;
}

void Services::setAds(std::unique_ptr<AdNetwork> provider) { slots().ads = std::move(provider); }

MessagingService& Services::messaging() {
    auto& slot = slots().messaging;
    if (!slot) slot = std::make_unique<MessagingService>(settings().pushMessageFile);
    return *slot;
}

SocialService& Services::social() {
    auto& slot = slots().social;
    if (!slot) slot = std::make_unique<SocialService>(cloudDir());
    return *slot;
}

ReviewService& Services::review() {
    auto& slot = slots().review;
    if (!slot) slot = std::make_unique<ReviewService>();
    return *slot;
}

bool Services::isReachable() { return !settings().offline; }

bool Services::openUrl(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0 && url.rfind("market://", 0) != 0 &&
        url.rfind("mailto:", 0) != 0) {
        Log::error("open address: \"", url, "\" is not a web, store or mail address; not opened");
        return false;
    }
    Engine* e = Engine::tryCurrent();
    // This counts as success, so callers behave the same in a headless run. The prefix test has
    // already been made, and a bad address fails there too.
    if (!e || e->headless()) {
        Log::info("open address: ", url, " (headless: not opened)");
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::error("open address: ", url, ": ", SDL_GetError());
        return false;
    }
    Log::info("open address: ", url);
    return true;
}

namespace {
Services::Shared& shared() {
    static Services::Shared s;
    return s;
}
} // namespace

bool Services::share(const Shared& what) {
    // Recorded before anything can fail, so lastShared() also shows a text the clipboard refused.
    shared() = what;
    Engine* e = Engine::tryCurrent();
    if (!e || e->headless()) {
        Log::info("share: \"", what.subject, "\" \"", what.text, "\" (headless: not copied)");
        return true;
    }
    if (SDL_SetClipboardText(what.text.c_str()) != 0) {
        Log::error("share: the clipboard refused the text: ", SDL_GetError());
        return false;
    }
    Log::info("share: \"", what.subject, "\" \"", what.text, "\" copied to the clipboard");
    return true;
}

const Services::Shared& Services::lastShared() { return shared(); }

void Services::reset() {
    // Waiting callbacks are dropped first, so none of them can run against a provider destroyed
    // below.
    MainThreadQueue::clear();
    Slots& s = slots();
    // The configuration worker goes first (its handlers reach the messaging service); units
    // and overlays refer to the networks, which go after what may call them.
    s.remote.reset();
    s.review.reset();
    s.social.reset();
    s.messaging.reset();
    s.cloud.reset();
    s.ads.reset();
    s.analytics.reset();
    // With the slot empty, the next call to settings() reads the file and the switches again for
    // the new run.
    s.settings.reset();
    shared() = {};
}

} // namespace bq
