#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/services/AdUnit.hpp"

namespace bq::test {

/// An advert network whose shows open at once and stay up until closed, and whose loads fail on demand.
class HeldNetwork : public AdNetwork {
public:
    bool failLoads = false;
    std::shared_ptr<AdUnit> shown;

    void initialise(std::function<void()> done) override { done(); }
    std::shared_ptr<AdUnit> create(AdUnit::Kind kind, const std::string& id) override {
        return std::make_shared<AdUnit>(*this, kind, id);
    }
    /// The player closes the advert on screen, after watching it to the end when `earned`.
    void close(bool earned) {
        const auto u = std::exchange(shown, nullptr);
        u->setState(AdUnit::State::Done);
        if (earned) u->earnedReward.raise();
        u->closed.raise();
    }

protected:
    void load(AdUnit& unit) override {
        if (failLoads) {
            unit.setState(AdUnit::State::Failed);
            unit.failedToLoad.raise("No fill");
            return;
        }
        unit.setState(AdUnit::State::Loaded);
        unit.loaded.raise();
    }
    void show(AdUnit& unit) override {
        unit.setState(AdUnit::State::Showing);
        shown = unit.shared_from_this();
        unit.opening.raise();
    }
    void hide(AdUnit&) override {}
};

} // namespace bq::test
