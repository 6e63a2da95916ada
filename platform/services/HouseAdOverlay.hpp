#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

class AdUnit;
class Button;
class HouseAdNetwork;
class Text;

/// What the house-ad network draws: a full-screen advert (the game's art, its name and a line
/// in the player's language, a countdown, then a close control and a "play now" button that
/// returns to the game) and a banner strip at the
/// bottom, on a canvas above every other. While a full-screen advert is up the game is
/// suspended: the time scale is 0 and the advert's screen takes every touch.
class HouseAdOverlay : public Component {
public:
    static constexpr int kSortOrder = 30000;

    /// A word the advert's lines may hold as `{name}`, worked out each time an advert is shown, so
    /// a line says what is true of the game as it ships (how many levels it has, say).
    static void setFill(const std::string& name, std::function<std::string()> value);
    /// A line with each of its `{name}` words filled; a word with no fill stays as written.
    [[nodiscard]] static std::string filled(std::string line);

    /// Builds the canvas and its elements under this object.
    void build(HouseAdNetwork& network, std::weak_ptr<bool> networkAlive);
    void present(const std::shared_ptr<AdUnit>& unit);
    /// The player's close: ends the advert (a rewarded video before its end earns nothing).
    void close();
    void setBanner(bool visible);
    [[nodiscard]] bool bannerVisible() const;
    [[nodiscard]] AdUnit* showing() const { return showing_.get(); }

    void update() override;
    void onDestroy() override;

private:
    [[nodiscard]] HouseAdNetwork* network() const;

    HouseAdNetwork* network_ = nullptr;
    std::weak_ptr<bool> networkAlive_;
    std::shared_ptr<AdUnit> showing_;
    double shownAt_ = 0; // unscaled seconds
    float previousScale_ = 1;
    bool earned_ = false;
    Handle<SceneObject> screen_, banner_, closeControl_, callToAction_;
    Handle<Text> countdown_, tagline_, bannerText_;
};

} // namespace bq
