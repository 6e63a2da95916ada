#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/common/SingletonBehaviour.hpp"

namespace bq {

class AdUnit;
struct ServiceSettings;

/// The game's adverts, kept across scene loads: keeps one interstitial and one rewarded video
/// loaded, shows an interstitial when a caller offers an occasion and enough game time has
/// passed, shows a rewarded video on request and reports whether it paid out. Every
/// continuation and reward callback runs exactly once per occasion, whatever the network does.
class AdService : public SingletonBehaviour<AdService> {
public:
    /// Real seconds a shown advert may take to open before the occasion goes on without it.
    static constexpr float kShowTimeoutSeconds = 5.0f;

    AdService();
    ~AdService() override;

    void awake() override;
    void start() override;

    void ShowInter(std::function<void()> _interCallBack);
    void ShowReward(std::function<void(bool)> callback);
    [[nodiscard]] bool IsInterReady() const;
    [[nodiscard]] bool IsRewardReady() const;
    void RequestInterstitial();
    void RequestReward();
    void ShowBanner();
    void HideBanner();

    [[nodiscard]] static bool IsRemoveAds();
    static void SetRemoveAds(bool on);

    struct Counts {
        int interstitialsShown = 0;
        int rewardedShown = 0;
        int rewardsEarned = 0;
        int bannerShown = 0;
    };
    [[nodiscard]] const Counts& counts() const { return counts_; }
    [[nodiscard]] float lastInterTime() const { return timeInter; }
    [[nodiscard]] bool initialised() const { return initialised_; }

private:
    friend struct AdServiceFields;
    /// A continuation that runs at most once, however many events try.
    struct Once {
        std::function<void()> fn;
        bool done = false;
        void run() {
            if (done) return;
            done = true;
            if (fn) fn();
        }
    };
    struct RewardOnce {
        std::function<void(bool)> fn;
        bool done = false;
        void run(bool paid) {
            if (done) return;
            done = true;
            if (fn) fn(paid);
        }
    };

    /// The six unit identifiers (construction defaults: the house network's test units).
    void takeUnits(const ServiceSettings& s);
    void subscribeInterstitial(const std::shared_ptr<AdUnit>& unit);
    void subscribeReward(const std::shared_ptr<AdUnit>& unit);
    [[nodiscard]] bool canShowAds() const;
    Task ShowTimeout(std::shared_ptr<AdUnit> unit, std::shared_ptr<Once> occasion);
    Task RewardTimeout(std::shared_ptr<AdUnit> unit, std::shared_ptr<RewardOnce> occasion);
    Task TesterRequest(std::string kind);

    std::shared_ptr<AdUnit> bannerView;
    std::shared_ptr<AdUnit> interstitial;
    std::shared_ptr<AdUnit> rewardedAd;
    std::shared_ptr<RewardOnce> rewardCallback;
    std::shared_ptr<Once> interCallback;
    std::string android_bannerId, android_interstitialId, android_rewardId;
    std::string ios_bannerId, ios_interstitialId, ios_rewardId;
    std::string bannerId, interId, rewardId;
    float intervalAdsTime = 30;
    float timeInter = 0;
    bool isSuccess = false;
    bool keepAcrossScenes = false;

    bool initialised_ = false;
    Counts counts_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace bq
