/*
 * Checks when the advert service shows an advert and when it answers the caller without one. Each
 * test builds the Ads rig, which configures the services, creates the remote switch and the advert
 * service, and runs one second so that adverts are loaded. The test then requests an interstitial
 * or a rewarded video and closes it, waits it out or lets it fail. The shared rule is that one
 * request gets one callback, however it ends. The interval between interstitials is measured in
 * game time, so many tests first advance the clock past 30 seconds.
 */
#include <gtest/gtest.h>

#include "game/services/AdService.hpp"
#include "game/services/GameRemote.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/AdUnit.hpp"
#include "platform/services/HouseAdNetwork.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// A network that misbehaves on demand: shows that never answer, loads that fail after the
// first, events raised twice.
class StubNetwork : public AdNetwork {
public:
    bool silentShow = false;
    bool failLoadsAfterFirst = false;
    int loads = 0;
    // The unit on screen, kept alive here so that closeTwice() can raise events on it; empty until
    // a show goes through.
    std::shared_ptr<AdUnit> shown;

    // Answers within the call, so whatever follows initialisation starts without waiting for a
    // frame.
    void initialise(std::function<void()> done) override { done(); }
    std::shared_ptr<AdUnit> create(AdUnit::Kind kind, const std::string& id) override {
        return std::make_shared<AdUnit>(*this, kind, id);
    }
    void closeTwice() {
        // Takes the unit out of the field first, and the local pointer keeps it alive through both
        // events even if a handler lets go of it. An advert must have been shown before, as the
        // pointer is not checked.
        const auto u = std::exchange(shown, nullptr);
        u->closed.raise();
        u->closed.raise();
    }

protected:
    void load(AdUnit& unit) override {
        if (failLoadsAfterFirst && loads++ > 1) { // one interstitial and one rewarded load first
            unit.setState(AdUnit::State::Failed);
            unit.failedToLoad.raise("No fill");
            return;
        }
        // The state changes before the event, so a handler that looks at the unit already finds it
        // loaded.
        unit.setState(AdUnit::State::Loaded);
        unit.loaded.raise();
    }
    void show(AdUnit& unit) override {
        // Leaves without a state change or an event, so the service hears neither success nor
        // failure and only its timeout can end the request.
        if (silentShow) return;
        unit.setState(AdUnit::State::Showing);
        shown = unit.shared_from_this();
        unit.opening.raise();
    }
    void hide(AdUnit&) override {}
};

struct Ads {
    explicit Ads(ServiceSettings::Ads mode = ServiceSettings::Ads::Fill, std::unique_ptr<AdNetwork> network = nullptr)
        : t({"ServicesSystem", "UiSystem", "LocaleSystem"}) {
        ServiceSettings s;
        s.ads = mode;
        s.cloudDir = t.dataDir() / "cloud";
        Services::setSettings(s);
        // A custom network is installed before the AdService component is created, so that the
        // service starts up with it.
        if (network) Services::setAds(std::move(network));
        GameRemote::justOpen = GameRemote::HasInited = false;
        // The remote switch is turned on by hand, because without it the service shows nothing.
        t.make("GameRemote").addComponent<GameRemote>().dataRemote.canShowAds = true;
        service = &t.make("AdService").addComponent<AdService>();
        t.seconds(1); // initialised, one of each loaded
    }
    // The cast holds only for a rig built without its own network; tests that pass a StubNetwork
    // must keep their own pointer to it.
    HouseAdNetwork& house() { return static_cast<HouseAdNetwork&>(Services::ads()); }

    test::TestEngine t;
    AdService* service;
};

TEST(AdService, TheIntervalRunsOnGameTimeAndMustBeExceeded) {
    Ads a;
    int first = 0, second = 0, paused = 0, later = 0;
    a.service->ShowInter([&] { ++first; });
    EXPECT_EQ(first, 1) << "within 30 s of start-up nothing shows";
    EXPECT_FALSE(a.house().showing());

    // The rig has already run one second, so this brings game time to 31 seconds, past the 30 that
    // must be exceeded.
    a.t.seconds(30);
    a.service->ShowInter([&] { ++first; });
    ASSERT_TRUE(a.house().showing()) << "more than 30 s of game time since start-up";
    EXPECT_EQ(first, 1) << "the continuation waits for the close";
    const float before = Time::time();
    // These two seconds of frames must leave game time untouched, otherwise watching an advert
    // would count toward the next interval.
    a.t.seconds(2);
    EXPECT_FLOAT_EQ(Time::time(), before) << "the game is suspended behind the advert";
    a.house().pressClose();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    a.t.seconds(1);
    a.service->ShowInter([&] { ++second; });
    EXPECT_EQ(second, 1) << "a second occasion within 30 s runs at once";
    EXPECT_FALSE(a.house().showing());

    Time::setTimeScale(0);
    // With the scale at 0 these 40 seconds add nothing, so only about one second of game time has
    // passed since the advert closed. The 30 seconds further down bring that to 31, and the next
    // request shows.
    a.t.seconds(40);
    Time::setTimeScale(1);
    a.service->ShowInter([&] { ++paused; });
    EXPECT_EQ(paused, 1);
    EXPECT_FALSE(a.house().showing()) << "paused time does not count toward the interval";

    a.t.seconds(30);
    a.service->ShowInter([&] { ++later; });
    EXPECT_TRUE(a.house().showing());
    a.house().pressClose();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(a.service->counts().interstitialsShown, 2);
}

TEST(AdService, WhileAFullScreenAdvertIsUpTouchesReachOnlyTheAdvert) {
    Ads a;
    a.t.seconds(31);
    a.service->ShowInter([] {});
    ASSERT_TRUE(a.house().showing());
    // The press comes after the frame begins, so it counts as new in this frame and a false result
    // can only come from the advert blocking it.
    Input::beginFrame();
    Input::press({100, 100});
    EXPECT_FALSE(Input::getMouseButtonDown()) << "the game behind the advert reads no press";
    {
        // The object works as a scope guard: input reads ignore the block while it lives, and the
        // block applies again after the brace.
        const Input::RawAccess ui;
        EXPECT_TRUE(Input::getMouseButtonDown()) << "the interface still sees it";
    }
    // Ends the first press, so that the one made after the close is a new press and not the old
    // one still held.
    Input::release({100, 100});
    a.t.frames(1);
    a.house().pressClose();
    Input::beginFrame();
    Input::press({100, 100});
    EXPECT_TRUE(Input::getMouseButtonDown());
}

TEST(AdService, ClosingResetsTheTimeScaleAfterTheContinuationRan) {
    Ads a;
    a.t.seconds(31);
    // The continuation leaves its own scale behind, which reveals the order: if the reset ran
    // first, the scale would end at 0.5 instead of 1.
    a.service->ShowInter([] { Time::setTimeScale(0.5f); });
    ASSERT_TRUE(a.house().showing());
    a.house().pressClose();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(AdService, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    Ads a;
    std::vector<bool> results;
    // Rewarded videos do not wait for the 30 second interval: this one shows one second after
    // start-up.
    a.service->ShowReward([&](bool paid) { results.push_back(paid); });
    ASSERT_TRUE(a.house().showing());
    a.t.seconds(HouseAdNetwork::kRewardedSeconds + 1);
    a.house().pressClose();
    a.t.seconds(1);
    a.service->ShowReward([&](bool paid) { results.push_back(paid); });
    ASSERT_TRUE(a.house().showing());
    a.t.seconds(3);
    a.house().pressClose(); // before the end
    EXPECT_EQ(results, (std::vector<bool>{true, false})) << "one call per request";
    EXPECT_EQ(a.service->counts().rewardedShown, 2);
    EXPECT_EQ(a.service->counts().rewardsEarned, 1);
}

TEST(AdService, ALoadFailureDuringAShowDoesNotEndItsOccasionAndACloseRunsItOnce) {
    auto stub = std::make_unique<StubNetwork>();
    // The raw pointer is taken before ownership moves into the rig, and stays usable while the
    // services keep the network.
    StubNetwork* net = stub.get();
    Ads a(ServiceSettings::Ads::Fill, std::move(stub));
    a.t.seconds(31);
    // The interstitial requested right after the show fails to load while the shown one is up.
    net->failLoadsAfterFirst = true;
    int closedTwice = 0;
    a.service->ShowInter([&] { ++closedTwice; });
    EXPECT_EQ(closedTwice, 0) << "the occasion waits for the close";
    // The second close event finds the occasion already ended, so the continuation must not run
    // again.
    net->closeTwice();
    EXPECT_EQ(closedTwice, 1);
}

TEST(AdService, AShowThatNeverAnswersEndsItsOccasionAfterTheTimeout) {
    Ads b(ServiceSettings::Ads::Fill, std::make_unique<StubNetwork>());
    auto* silent = static_cast<StubNetwork*>(&Services::ads());
    // Set after the rig is built, so the first adverts load normally and only the shows stay
    // unanswered.
    silent->silentShow = true;
    b.t.seconds(31);
    int unanswered = 0;
    std::vector<bool> rewards;
    b.service->ShowInter([&] { ++unanswered; });
    b.service->ShowReward([&](bool paid) { rewards.push_back(paid); });
    EXPECT_EQ(unanswered, 0);
    b.t.seconds(AdService::kShowTimeoutSeconds + 1);
    EXPECT_EQ(unanswered, 1);
    EXPECT_EQ(rewards, std::vector<bool>{false});
    // Further time must bring no second answer to either request once the timeout has ended it.
    b.t.seconds(10);
    EXPECT_EQ(unanswered, 1);
    EXPECT_EQ(rewards.size(), 1u);
}

TEST(AdService, FailedLoadsShowsAndEarlyClosesEachEndTheOccasionOnce) {
    struct Case {
        ServiceSettings::Ads mode;
        const char* name;
    };
    for (const Case& c :
         {Case{ServiceSettings::Ads::NoFill, "no fill"}, Case{ServiceSettings::Ads::ShowFail, "show fails"},
          Case{ServiceSettings::Ads::CloseEarly, "closed early"}, Case{ServiceSettings::Ads::Off, "off"}}) {
        Ads a(c.mode);
        a.t.seconds(31);
        int inter = 0;
        std::vector<bool> rewards;
        a.service->ShowInter([&] { ++inter; });
        a.service->ShowReward([&](bool paid) { rewards.push_back(paid); });
        // Long enough for a full video followed by the show timeout, with two seconds to spare, so
        // both requests must have been answered in every mode.
        a.t.seconds(HouseAdNetwork::kRewardedSeconds + AdService::kShowTimeoutSeconds + 2);
        EXPECT_EQ(inter, 1) << c.name;
        EXPECT_EQ(rewards, std::vector<bool>{false}) << c.name;
        EXPECT_FALSE(a.house().showing()) << c.name;
        EXPECT_EQ(Time::timeScale(), 1.0f) << c.name << ": the game goes on";
    }
}

TEST(AdService, RemoveAdsStopsBannersAndInterstitialsButNotRewardedVideos) {
    Ads a;
    AdService::SetRemoveAds(true);
    // Puts the request past the interval, so that only the removal setting can be what keeps the
    // interstitial away.
    a.t.seconds(31);
    int inter = 0;
    a.service->ShowInter([&] { ++inter; });
    EXPECT_EQ(inter, 1);
    EXPECT_FALSE(a.house().showing());
    a.service->ShowBanner();
    a.t.seconds(1);
    EXPECT_FALSE(a.house().bannerVisible());
    a.service->ShowReward([](bool) {});
    EXPECT_TRUE(a.house().showing());

    AdService::SetRemoveAds(false);
    a.house().pressClose();
    a.service->ShowBanner();
    a.t.seconds(1);
    EXPECT_TRUE(a.house().bannerVisible());
    // Hiding is expected to take effect within the call, whereas showing a banner is given a
    // second of frames.
    a.service->HideBanner();
    EXPECT_FALSE(a.house().bannerVisible());
}

TEST(AdService, WithoutTheRemoteSwitchNothingShowsAndARewardRequestToasts) {
    Ads a;
    GameRemote::Instance().dataRemote.canShowAds = false;
    a.t.seconds(31);
    // The capture starts before the requests, so that it also catches lines logged during the
    // calls themselves.
    test::LogCapture log;
    int inter = 0;
    std::vector<bool> rewards;
    a.service->ShowInter([&] { ++inter; });
    a.service->ShowReward([&](bool paid) { rewards.push_back(paid); });
    EXPECT_EQ(inter, 1);
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_FALSE(a.house().showing());
    a.t.seconds(1);
    EXPECT_TRUE(log.contains("ToastManager")) << "the toast is asked for (this scene has no panel for it)";
}

} // namespace
} // namespace bq
