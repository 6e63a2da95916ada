/*
 * Plays the part of an advertising network inside the game: timers stand in for loading, and an
 * overlay made on demand draws the adverts. A unit goes from `load` through a delayed callback to
 * Loaded or Failed, and `show` then passes a full-screen one to the overlay, which finishes it.
 * The tester's mode decides where that path breaks off.
 */
#include "platform/services/HouseAdNetwork.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/services/HouseAdOverlay.hpp"
#include "platform/services/MainThreadQueue.hpp"

namespace bq {

HouseAdNetwork::HouseAdNetwork(ServiceSettings::Ads mode) : mode_(mode) {}

HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::later(float seconds, std::function<void()> fn) {
    // The weak pointer expires with the network, so a callback still queued then does nothing and
    // `this` inside it is never used after destruction.
    MainThreadQueue::postAfter(seconds, [alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

void HouseAdNetwork::initialise(std::function<void()> done) {
    if (mode_ == ServiceSettings::Ads::Off) {
        Log::warning("house adverts: switched off; the network does not start");
        return;
    }
    later(0.1f, std::move(done));
}

std::shared_ptr<AdUnit> HouseAdNetwork::create(AdUnit::Kind kind, const std::string& unitId) {
    auto unit = std::make_shared<AdUnit>(*this, kind, unitId);
    std::erase_if(units_, [](const auto& w) { return w.expired(); });
    // Held weakly: a unit lives only as long as somebody else keeps it.
    units_.push_back(unit);
    return unit;
}

void HouseAdNetwork::load(AdUnit& unit) {
    unit.setState(AdUnit::State::Loading);
    later(kLoadSeconds, [this, weak = std::weak_ptr<AdUnit>(unit.shared_from_this())] {
        const auto u = weak.lock();
        // After two quick calls to `load`, the first timer sets Loaded and the second stops here,
        // so `loaded` is raised once.
        if (!u || u->state() != AdUnit::State::Loading) return;
        if (mode_ == ServiceSettings::Ads::NoFill) {
            u->setState(AdUnit::State::Failed);
            u->failedToLoad.raise("No fill");
            return;
        }
        // Set before the event, so a listener may call `show` at once.
        u->setState(AdUnit::State::Loaded);
        if (u->kind() == AdUnit::Kind::Banner) overlay()->setBanner(true);
        u->loaded.raise();
    });
}

void HouseAdNetwork::show(AdUnit& unit) {
    if (unit.kind() == AdUnit::Kind::Banner) {
        if (unit.isLoaded()) overlay()->setBanner(true);
        return;
    }
    const auto u = unit.shared_from_this();
    if (!unit.isLoaded()) {
        unit.failedToShow.raise("The advert is not loaded");
        return;
    }
    if (mode_ == ServiceSettings::Ads::ShowFail || showing()) {
        // Done means that this unit must be loaded again before another try; asking too early,
        // above, leaves the state as it was.
        unit.setState(AdUnit::State::Done);
        unit.failedToShow.raise(showing() ? "Another advert is on screen" : "The advert could not be shown");
        return;
    }
    unit.setState(AdUnit::State::Showing);
    overlay()->present(u);
}

void HouseAdNetwork::hide(AdUnit& unit) {
    if (unit.kind() == AdUnit::Kind::Banner) overlay()->setBanner(false);
}

AdUnit* HouseAdNetwork::showing() const {
    // Reads the handle rather than calling `overlay()`, so that a mere question does not create
    // the overlay.
    const HouseAdOverlay* o = overlay_.get();
    return o ? o->showing() : nullptr;
}

void HouseAdNetwork::pressClose() {
    if (HouseAdOverlay* o = overlay_.get()) o->close();
}

bool HouseAdNetwork::bannerVisible() const {
    const HouseAdOverlay* o = overlay_.get();
    return o && o->bannerVisible();
}

HouseAdOverlay* HouseAdNetwork::overlay() {
    if (HouseAdOverlay* o = overlay_.get()) return o;
    Engine& engine = Engine::current();
    SceneObject& holder = engine.activeScene().createObject("HouseAds");
    engine.dontDestroyOnLoad(holder);
    HouseAdOverlay& o = holder.addComponent<HouseAdOverlay>();
    o.build(*this, alive_);
    overlay_ = Handle<HouseAdOverlay>(o);
    return &o;
}

} // namespace bq
