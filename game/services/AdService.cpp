/*
 * Loads and shows banner, interstitial and rewarded adverts, and tells the caller when the game
 * may go on. awake() settles which instance stays and takes the unit identifiers; start()
 * initialises the service and requests the first adverts. Each show call wraps its callback in a
 * shared occasion, shows the advert in hand and may request the next. The occasion is ended by the
 * advert's events, or by a timeout coroutine if it never opens. Event handlers hold a weak
 * reference to alive_, so one that fires after the component is gone does nothing.
 */
#include "game/services/AdService.hpp"

#include "game/common/PrefsKeys.hpp"
#include "game/services/AnalyticMgr.hpp"
#include "game/services/GameRemote.hpp"
#include "game/ui/ToastManager.hpp"
#include "platform/core/CommandLine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/locale/LocalizedString.hpp"
#include "platform/services/AdUnit.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"

namespace bq {

BQ_OPTION("--show-ad", "interstitial|rewarded",
          "a tester's advert: offer one of that kind once it has loaded (or after 3 s)",
          [](const std::string& v) -> std::optional<std::string> {
              // An empty result accepts the value; a text is the complaint.
              if (v == "interstitial" || v == "rewarded") return std::nullopt;
              return "expected interstitial or rewarded";
          });

struct AdServiceFields {
    static void describe(TypeBuilder<AdService>& type) {
        type.field("intervalAdsTime", &AdService::intervalAdsTime)
            .field("keepAcrossScenes", &AdService::keepAcrossScenes)
            .method("ShowBanner", &AdService::ShowBanner)
            .method("HideBanner", &AdService::HideBanner)
            .method("RequestInterstitial", &AdService::RequestInterstitial)
            .method("RequestReward", &AdService::RequestReward);
    }
};

BQ_COMPONENT(AdService) { AdServiceFields::describe(type); }

// Fills the identifiers from default settings, which awake() replaces with the configured ones.
AdService::AdService() { takeUnits(ServiceSettings{}); }

void AdService::takeUnits(const ServiceSettings& s) {
    android_bannerId = s.androidBannerId;
    android_interstitialId = s.androidInterstitialId;
    android_rewardId = s.androidRewardId;
    ios_bannerId = s.iosBannerId;
    ios_interstitialId = s.iosInterstitialId;
    ios_rewardId = s.iosRewardId;
}

AdService::~AdService() = default;

// Only a stored 1 counts as removed; any other number leaves adverts on.
bool AdService::IsRemoveAds() { return Engine::current().prefs().getInt(PrefsKeys::IsRemoveAds) == 1; }

void AdService::SetRemoveAds(bool on) { Engine::current().prefs().setInt(PrefsKeys::IsRemoveAds, on ? 1 : 0); }

void AdService::awake() {
    if (keepAcrossScenes) {
        // The one kept from an earlier scene stays, with the adverts it has loaded.
        for (AdService* other : Engine::current().findObjectsOfType<AdService>(true))
            if (other != this && other->keepAcrossScenes && !other->isDestroying()) {
                gameObject().destroy();
                return;
            }
        if (!gameObject().transform().parent()) Engine::current().dontDestroyOnLoad(gameObject());
    }
    makeInstance(*this);
    takeUnits(Services::settings()); // the units in use are settings
}

void AdService::start() {
    // Unreachable at the start, the service is not initialised and initialised_ stays as it was,
    // so ShowReward() requests no further video.
    if (!Services::isReachable()) return;
    bannerId = android_bannerId;
    interId = android_interstitialId;
    rewardId = android_rewardId;
    // The interval counts from here, so the first interstitial has to wait it out too.
    timeInter = Time::time();
    // The answer may come after this component is destroyed; the handler must test this before it
    // touches any member.
    const std::weak_ptr<bool> alive = alive_;
    Services::ads().initialise([this, alive] {
        if (!alive.lock()) return;
        initialised_ = true;
        RequestInterstitial();
        RequestReward();
    });
    const Options& options = Engine::current().config().options;
    if (options.has("--show-ad")) startCoroutine(TesterRequest(options.value("--show-ad")));
}

bool AdService::canShowAds() const { return GameRemote::Instance().dataRemote.canShowAds; }

bool AdService::IsInterReady() const {
    if (!Services::isReachable()) {
        Log::info("Error. Check internet connection!");
        return false;
    }
    return interstitial && interstitial->isLoaded();
}

bool AdService::IsRewardReady() const { return rewardedAd && rewardedAd->isLoaded(); }

// Replaces the unit in hand, so a caller still showing the old one must hold its own pointer. The
// handlers are attached before load(), so an answer given within that call is heard.
void AdService::RequestInterstitial() {
    interstitial = Services::ads().create(AdUnit::Kind::Interstitial, interId);
    subscribeInterstitial(interstitial);
    interstitial->load();
}

void AdService::RequestReward() {
    rewardedAd = Services::ads().create(AdUnit::Kind::Rewarded, rewardId);
    rewardedAd->load();
    subscribeReward(rewardedAd);
}

void AdService::subscribeInterstitial(const std::shared_ptr<AdUnit>& unit) {
    const std::weak_ptr<bool> alive = alive_;
    unit->loaded.subscribe([alive] {
        if (alive.lock()) Log::debug("HandleAdLoaded event received");
    });
    // An advert that never loaded was never shown: it paused nothing, so it resumes nothing (a paused
    // game stays paused) and ends no occasion (ShowInter ends its own when none is ready).
    unit->failedToLoad.subscribe([alive](const std::string& message) {
        if (alive.lock()) Log::debug("HandleFailedToReceiveAd event received with message: ", message);
    });
    unit->opening.subscribe([alive] {
        if (!alive.lock()) return;
        AnalyticMgr::LogEvent("Inter_Impression");
        Log::debug("HandleAdOpened event received");
    });
    // The occasion the advert was shown for is the one its close or failure ends.
    unit->closed.subscribe([this, alive] {
        if (!alive.lock()) return;
        // The callback runs before the time scale is set, so a scale the callback chooses is
        // overwritten with 1.
        if (interCallback) interCallback->run();
        Time::setTimeScale(1);
        Log::debug("HandleAdClosed event received");
    });
    unit->failedToShow.subscribe([this, alive](const std::string& message) {
        if (!alive.lock()) return;
        if (interCallback) interCallback->run();
        Time::setTimeScale(1);
        Log::debug("HandleAdFailedToShow event received with message: ", message);
    });
    unit->leavingApplication.subscribe([alive] {
        if (alive.lock()) Log::debug("HandleAdLeavingApplication event received");
    });
}

void AdService::subscribeReward(const std::shared_ptr<AdUnit>& unit) {
    const std::weak_ptr<bool> alive = alive_;
    unit->loaded.subscribe([alive] {
        if (alive.lock()) Log::debug("HandleRewardedAdLoaded event received");
    });
    unit->failedToLoad.subscribe([alive](const std::string& message) {
        if (alive.lock()) Log::debug("HandleRewardedAdFailedToLoad event received with message: ", message);
    });
    unit->opening.subscribe([this, alive] {
        if (!alive.lock()) return;
        AnalyticMgr::LogEvent("Reward_Impression");
        // Clears the mark of the previous video, so an earlier reward cannot pay for this one.
        isSuccess = false;
        ++counts_.rewardedShown;
        Log::debug("HandleRewardedAdOpening event received");
    });
    unit->failedToShow.subscribe([this, alive](const std::string& message) {
        if (!alive.lock()) return;
        Log::debug("HandleRewardedAdFailedToShow event received with message: ", message);
        if (rewardCallback) rewardCallback->run(false);
    });
    unit->earnedReward.subscribe([this, alive] {
        if (!alive.lock()) return;
        // Only noted here; the callback learns of it when the video closes. A video closed early
        // leaves the mark false and reports no reward.
        isSuccess = true;
        Log::debug("HandleRewardedAdRewarded event received for ");
    });
    unit->closed.subscribe([this, alive] {
        if (!alive.lock()) return;
        if (isSuccess) ++counts_.rewardsEarned;
        if (rewardCallback) rewardCallback->run(isSuccess);
        Log::debug("HandleRewardedAdClosed event received");
    });
}

// The callback runs at once when nothing is shown, otherwise when the advert closes, fails to show
// or times out. A caller can therefore put whatever comes next into it without asking whether an
// advert appeared.
void AdService::ShowInter(std::function<void()> _interCallBack) {
    interCallback = std::make_shared<Once>(Once{std::move(_interCallBack)});
    Log::debug("Show Inter");
    if (!IsInterReady()) {
        interCallback->run();
        return;
    }
    // The interval must be exceeded, not just met: with an interval of 60 and the last advert at
    // 100, a call at 160 is turned down and one at 161 passes.
    if (interstitial->isLoaded() && !IsRemoveAds() && Time::time() - timeInter > intervalAdsTime && canShowAds()) {
        timeInter = Time::time();
        ++counts_.interstitialsShown;
        // RequestInterstitial() below replaces the member while this advert may still be on
        // screen; the local copy, passed on to the timeout, keeps it alive.
        std::shared_ptr<AdUnit> shown = interstitial;
        shown->show();
        // show() may have failed and ended the occasion before returning; then there is nothing to
        // time out.
        if (!interCallback->done) startCoroutine(ShowTimeout(shown, interCallback));
    } else {
        interCallback->run();
    }
    RequestInterstitial();
}

// Both pointers are taken by value, so the coroutine's frame keeps them alive across the wait. It
// works on its own occasion, as a later ShowInter() may have put another in interCallback.
Task AdService::ShowTimeout(std::shared_ptr<AdUnit> unit, std::shared_ptr<Once> occasion) {
    co_await WaitForSecondsRealtime(kShowTimeoutSeconds);
    // An advert on screen is left alone however long it runs, since its closing ends the occasion.
    if (occasion->done || unit->state() == AdUnit::State::Showing) co_return;
    Log::warning("AdService: the interstitial did not open within ", kShowTimeoutSeconds, " s; the game goes on");
    occasion->run();
    Time::setTimeScale(1);
}

// Neither IsRemoveAds() nor the interval is tested here, so a player who removed adverts can still
// ask for a rewarded video.
void AdService::ShowReward(std::function<void(bool)> callback) {
    rewardCallback = std::make_shared<RewardOnce>(RewardOnce{std::move(callback)});
    if (IsRewardReady() && canShowAds()) {
        std::shared_ptr<AdUnit> shown = rewardedAd;
        shown->show();
        if (!rewardCallback->done) startCoroutine(RewardTimeout(shown, rewardCallback));
    } else {
        ToastManager::Instance().Show(LocalizedString{"Toasts", "rewardFailed"}.getLocalizedString());
        rewardCallback->run(false); // nothing was shown, so nothing was earned
    }
    // Before initialisation has finished no request is made here; the handler in start() makes the
    // first one.
    if (Services::isReachable() && initialised_) RequestReward();
}

Task AdService::RewardTimeout(std::shared_ptr<AdUnit> unit, std::shared_ptr<RewardOnce> occasion) {
    co_await WaitForSecondsRealtime(kShowTimeoutSeconds);
    if (occasion->done || unit->state() == AdUnit::State::Showing) co_return;
    Log::warning("AdService: the rewarded video did not open within ", kShowTimeoutSeconds, " s; no reward");
    occasion->run(false);
}

// With adverts removed the unit is created but neither loaded nor counted.
void AdService::ShowBanner() {
    bannerView = Services::ads().create(AdUnit::Kind::Banner, bannerId);
    if (!IsRemoveAds()) {
        ++counts_.bannerShown;
        bannerView->load();
    }
}

void AdService::HideBanner() {
    if (bannerView) bannerView->hide();
}

Task AdService::TesterRequest(std::string kind) {
    const bool rewarded = kind == "rewarded";
    // Unscaled time, so a paused game does not stretch the 3 seconds.
    const float until = Time::unscaledTime() + 3.0f; // a network that never fills is asked anyway
    co_await WaitUntil([this, rewarded, until] {
        return (rewarded ? IsRewardReady() : IsInterReady()) || Time::unscaledTime() > until;
    });
    // Reached with an advert loaded early in play, before the interval counted from start() has
    // passed. If none loaded in time this is skipped, and ShowInter() just runs the callback.
    if (!rewarded && IsInterReady() && Time::time() - timeInter <= intervalAdsTime) {
        // Asked for at the start, a loaded interstitial would be turned down by the interval: wait it out.
        Log::info("tester's interstitial: shown after ", intervalAdsTime, " s of play");
        co_await WaitUntil([this] { return Time::time() - timeInter > intervalAdsTime; });
    }
    if (rewarded)
        ShowReward([](bool paid) { Log::info("tester's rewarded video: ", paid ? "reward earned" : "no reward"); });
    else
        ShowInter([] { Log::info("tester's interstitial: the game goes on"); });
}

} // namespace bq
