#pragma once
#include <memory>
#include <vector>

#include "platform/core/Handle.hpp"
#include "platform/services/AdUnit.hpp"
#include "platform/services/ServiceSettings.hpp"

namespace bq {

class HouseAdOverlay;

/// Our own house-ad network: adverts for the game itself, drawn by the interface toolkit on a
/// canvas above everything. A load takes a short simulated time; the tester's switch makes
/// loads find no advert, shows fail, adverts close early, or the network not answer at all.
class HouseAdNetwork : public AdNetwork {
public:
    static constexpr float kLoadSeconds = 0.5f;      // real time
    static constexpr float kInterstitialSeconds = 5; // before the close control appears
    static constexpr float kRewardedSeconds = 15;    // watched to the end earns the reward
    static constexpr float kCloseEarlySeconds = 1;   // when the switch closes adverts early

    explicit HouseAdNetwork(ServiceSettings::Ads mode);
    ~HouseAdNetwork() override;

    void initialise(std::function<void()> done) override;
    [[nodiscard]] std::shared_ptr<AdUnit> create(AdUnit::Kind kind, const std::string& unitId) override;

    /// The full-screen advert on screen, or nullptr.
    [[nodiscard]] AdUnit* showing() const;
    /// Presses the close control of the advert on screen, as the player would (whether it is
    /// up yet or not: before the end, a rewarded video earns nothing).
    void pressClose();
    [[nodiscard]] bool bannerVisible() const;
    [[nodiscard]] ServiceSettings::Ads mode() const { return mode_; }

protected:
    void load(AdUnit& unit) override;
    void show(AdUnit& unit) override;
    void hide(AdUnit& unit) override;

private:
    friend class HouseAdOverlay;
    HouseAdOverlay* overlay(); // made on first use, kept across scene loads
    void later(float seconds, std::function<void()> fn);
    void finish(AdUnit& unit, bool earned);

    ServiceSettings::Ads mode_;
    std::vector<std::weak_ptr<AdUnit>> units_;
    Handle<HouseAdOverlay> overlay_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace bq
