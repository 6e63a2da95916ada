#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Signal.hpp"

namespace bq {

class AdNetwork;

/// One advert of an advertising network: a banner, an interstitial or a rewarded video.
/// Its events are raised on the main thread; failures carry the network's message.
class AdUnit : public std::enable_shared_from_this<AdUnit> {
public:
    enum class Kind { Banner, Interstitial, Rewarded };
    enum class State { New, Loading, Loaded, Failed, Showing, Done };

    AdUnit(AdNetwork& network, Kind kind, std::string unitId);
    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] const std::string& unitId() const { return unitId_; }
    [[nodiscard]] State state() const { return state_; }
    void setState(State s) { state_ = s; }

    /// Asynchronous: `loaded` or `failedToLoad` follows.
    void load();
    [[nodiscard]] bool isLoaded() const { return state_ == State::Loaded; }
    /// A loaded full-screen advert: `opening`, then `closed` (a rewarded video watched to the end
    /// raises `earnedReward` before), or `failedToShow`. A banner appears at the bottom.
    void show();
    /// A banner disappears.
    void hide();

    Signal<> loaded;
    Signal<std::string> failedToLoad;
    Signal<> opening;
    Signal<std::string> failedToShow;
    Signal<> earnedReward;
    Signal<> closed;
    Signal<> leavingApplication;

private:
    AdNetwork* network_; // the network outlives its units: it is dropped with the services
    Kind kind_;
    std::string unitId_;
    State state_ = State::New;
};

/// An advertising network: initialised once, then makes advert units.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    /// `done` runs on the main thread once the network is ready (never, when it is not there).
    virtual void initialise(std::function<void()> done) = 0;
    [[nodiscard]] virtual std::shared_ptr<AdUnit> create(AdUnit::Kind kind, const std::string& unitId) = 0;

protected:
    friend class AdUnit;
    virtual void load(AdUnit& unit) = 0;
    virtual void show(AdUnit& unit) = 0;
    virtual void hide(AdUnit& unit) = 0;
};

} // namespace bq
