// An advert on screen ends its occasion only by its own close: not by the failed load of the next
// one, and not by the show timeout while it is up.
#include <gtest/gtest.h>

#include <vector>

#include "game/services/AdService.hpp"
#include "game/services/GameRemote.hpp"
#include "platform/core/Time.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"
#include "support/TestEngine.hpp"
#include "tests/game/services/HeldNetwork.hpp"

namespace bq {
namespace {

struct HeldAds {
    test::TestEngine t{{"ServicesSystem", "UiSystem", "LocaleSystem"}};
    test::HeldNetwork* net = nullptr;
    AdService* service = nullptr;
    HeldAds() {
        ServiceSettings s;
        s.ads = ServiceSettings::Ads::Fill;
        s.cloudDir = t.dataDir() / "cloud";
        Services::setSettings(s);
        auto made = std::make_unique<test::HeldNetwork>();
        net = made.get();
        Services::setAds(std::move(made));
        GameRemote::justOpen = GameRemote::HasInited = false;
        t.make("GameRemote").addComponent<GameRemote>().dataRemote.canShowAds = true;
        service = &t.make("AdService").addComponent<AdService>();
        t.seconds(31); // initialised, one of each loaded, past the interval
    }
};

TEST(AdServiceGuards, TheNextAdvertsFailedLoadDoesNotEndTheOneOnScreen) {
    HeldAds a;
    a.net->failLoads = true; // the interstitial asked for right after the show
    int ended = 0;
    a.service->ShowInter([&] { ++ended; });
    ASSERT_NE(a.net->shown, nullptr);
    EXPECT_EQ(ended, 0) << "the occasion waits for the close";
    a.service->RequestInterstitial(); // and another that fails while it is up
    EXPECT_EQ(ended, 0);
    a.net->close(false);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(AdServiceGuards, AnAdvertThatOpenedOutlastsTheShowTimeout) {
    HeldAds a;
    int ended = 0;
    a.service->ShowInter([&] { ++ended; });
    ASSERT_NE(a.net->shown, nullptr);
    a.t.seconds(AdService::kShowTimeoutSeconds + 2);
    EXPECT_EQ(ended, 0) << "an interstitial on screen is not cut short";
    a.net->close(false);
    EXPECT_EQ(ended, 1);

    std::vector<bool> rewards;
    a.service->ShowReward([&](bool paid) { rewards.push_back(paid); });
    ASSERT_NE(a.net->shown, nullptr);
    a.t.seconds(AdService::kShowTimeoutSeconds + 2);
    EXPECT_TRUE(rewards.empty()) << "a rewarded video on screen is not cut short";
    a.net->close(true);
    EXPECT_EQ(rewards, std::vector<bool>{true});
}

TEST(AdServiceGuards, AFailedLoadLeavesAPausedGamePaused) {
    HeldAds a;
    a.net->failLoads = true;
    Time::setTimeScale(0); // the pause panel is open
    a.service->RequestInterstitial();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    int ended = 0;
    a.service->ShowInter([&] { ++ended; }); // none is ready: the occasion ends at once
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Time::setTimeScale(1);
}

} // namespace
} // namespace bq
