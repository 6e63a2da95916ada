/*
 * Builds the full-screen advert and the banner, and runs the advert on show from opening to
 * closing. `build` has to come first, since it makes the objects whose handles the other methods
 * use. `present` then stores the unit, stops game time and captures input; `update` counts down in
 * real time, reveals the controls and raises the reward; `close` undoes the capture and the pause
 * before it raises `closed`. The words filled into taglines sit in a static map shared by all
 * overlays.
 */
#include "platform/services/HouseAdOverlay.hpp"

#include <cmath>
#include <map>

#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/locale/LocalizedString.hpp"
#include "platform/services/HouseAdNetwork.hpp"
#include "platform/services/HouseArt.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

BQ_COMPONENT(HouseAdOverlay) {}

namespace {

Text& label(SceneObject& o, float size, Color color, std::string text = {}) {
    Text& t = o.addComponent<Text>();
    t.fontSize = size;
    t.color = color;
    t.bestFit = true;
    t.minFontSize = 14;
    t.text = std::move(text);
    return t;
}

std::string localized(const char* key) { return LocalizedString{"Ads", key}.getLocalizedString(); }

std::map<std::string, std::function<std::string()>>& fills() {
    // Made on first call, so `setFill` works even while other static objects are still being
    // initialised.
    static std::map<std::string, std::function<std::string()>> map;
    return map;
}

} // namespace

void HouseAdOverlay::setFill(const std::string& name, std::function<std::string()> value) {
    fills()[name] = std::move(value);
}

// Replaces each `{name}` that has a fill; unknown names stay as written, and a fill with an empty
// function removes its word. Names are handled in sorted order, so the text put in for one may
// contain the word of a later name and have it filled as well.
std::string HouseAdOverlay::filled(std::string line) {
    for (const auto& [name, value] : fills()) {
        const std::string word = "{" + name + "}";
        for (std::size_t at = line.find(word); at != std::string::npos; at = line.find(word, at)) {
            const std::string text = value ? value() : std::string();
            line.replace(at, word.size(), text);
            // Steps over the inserted text; a value that contains its own word would otherwise be
            // expanded for ever.
            at += text.size();
        }
    }
    return line;
}

void HouseAdOverlay::build(HouseAdNetwork& network, std::weak_ptr<bool> networkAlive) {
    network_ = &network;
    networkAlive_ = std::move(networkAlive);
    Canvas& canvas = gameObject().addComponent<Canvas>();
    canvas.referenceResolution = {1280, 720};
    canvas.sortOrder = kSortOrder;

    // The full-screen advert: its screen takes every touch so none reaches the game below.
    SceneObject& screen = HouseArt::place(gameObject(), "HouseAdScreen", {0, 0}, {1, 1});
    screen.addComponent<Image>().color = {28, 58, 36, 255};
    // The game's own art in a wooden frame, as the level's panels have it.
    SceneObject& frame = HouseArt::place(screen, "Frame", {0.06f, 0.27f}, {0.94f, 0.8f}, {24, 24});
    HouseArt::fill(frame, {94, 58, 30, 255}, static_cast<int>(ImageShape::Rounded), 22);
    HouseArt::fill(HouseArt::place(frame, "Wood", {0, 0}, {1, 1}, {-10, -10}), {168, 110, 58, 255},
                   static_cast<int>(ImageShape::Rounded), 16);
    // The frame spans 0.27 to 0.8 of the screen's height, which is 0.53 of the 720 reference
    // units, about 382.
    HouseArt::forest(HouseArt::place(frame, "Art", {0, 0}, {1, 1}, {-24, -24}), 0.53f * 720);
    label(HouseArt::place(screen, "TitleShadow", {0, 0.8f}, {1, 0.97f}, {0, 0}, {4, -5}), 80, {20, 30, 20, 255},
          "Bonquil");
    label(HouseArt::place(screen, "Title", {0, 0.8f}, {1, 0.97f}), 80, {255, 215, 94, 255}, "Bonquil");
    tagline_ = Handle<Text>(
        label(HouseArt::place(screen, "Tagline", {0.05f, 0.15f}, {0.95f, 0.26f}), 36, {255, 248, 230, 255}));
    countdown_ = Handle<Text>(
        label(HouseArt::place(screen, "Countdown", {0.05f, 0.02f}, {0.55f, 0.13f}), 30, {196, 220, 186, 255}));
    SceneObject& cta = HouseArt::callToAction(screen, "PlayNow", {0.6f, 0.025f}, {0.94f, 0.135f}, localized("playNow"));
    cta.getComponent<Button>()->addListener([this] { this->close(); });
    cta.setActive(false);
    callToAction_ = Handle<SceneObject>(cta);
    SceneObject& close = HouseArt::place(screen, "Close", {1, 1}, {1, 1}, {88, 88}, {-64, -64});
    Image& closeImage = close.addComponent<Image>();
    closeImage.shape = ImageShape::Circle;
    closeImage.color = {0, 0, 0, 200};
    Button& closeButton = close.addComponent<Button>();
    // `this->` is needed because the local `close` declared above hides the method of that name.
    closeButton.addListener([this] { this->close(); });
    label(HouseArt::place(close, "X", {0, 0}, {1, 1}), 48, {255, 255, 255, 255}, "X");
    screen.setActive(false);
    screen_ = Handle<SceneObject>(screen);
    closeControl_ = Handle<SceneObject>(close);

    SceneObject& banner = HouseArt::place(gameObject(), "HouseAdBanner", {0, 0}, {1, 0}, {0, 90}, {0, 45});
    banner.addComponent<Image>().color = {40, 92, 48, 240};
    HouseArt::fill(HouseArt::place(banner, "Grass", {0, 0.86f}, {1, 1}), {128, 200, 92, 255});
    HouseArt::fill(HouseArt::place(banner, "Ball", {0, 0.45f}, {0, 0.45f}, {56, 56}, {60, 0}), {240, 138, 36, 255},
                   static_cast<int>(ImageShape::Circle));
    HouseArt::fill(HouseArt::place(banner, "Bird", {1, 0.45f}, {1, 0.45f}, {50, 50}, {-60, 0}), {79, 179, 255, 255},
                   static_cast<int>(ImageShape::Circle));
    bannerText_ =
        Handle<Text>(label(HouseArt::place(banner, "Text", {0, 0}, {1, 1}, {-280, 0}), 34, {255, 255, 255, 255}));
    banner.setActive(false);
    banner_ = Handle<SceneObject>(banner);
}

// The raw pointer is handed out only while the flag still has an owner, so callers must expect
// nullptr.
HouseAdNetwork* HouseAdOverlay::network() const { return networkAlive_.lock() ? network_ : nullptr; }

// `unit` must not be null. The overlay shares ownership of it until `close`, so it stays alive
// while on show even if its creator lets go.
void HouseAdOverlay::present(const std::shared_ptr<AdUnit>& unit) {
    showing_ = unit;
    // Real time, since game time stands still during the advert and would never move the
    // countdown.
    shownAt_ = Time::unscaledTime();
    earned_ = false;
    if (Text* t = tagline_.get())
        t->setText(filled(localized(unit->kind() == AdUnit::Kind::Rewarded ? "rewardedTagline" : "tagline")));
    if (SceneObject* s = screen_.get()) s->setActive(true);
    // A rewarded video may be skipped at once (for nothing); an interstitial after its countdown.
    if (SceneObject* c = closeControl_.get()) c->setActive(unit->kind() == AdUnit::Kind::Rewarded);
    if (SceneObject* c = callToAction_.get()) {
        c->setActive(false);
        // Translated again at each showing, as `build` used the language of its own moment.
        if (Text* t = c->getComponentInChildren<Text>(true)) t->setText(localized("playNow"));
    }
    // Saved before the scale is set to 0; the other way round `close` would restore 0 and the game
    // would stay frozen.
    previousScale_ = Time::timeScale();
    Time::setTimeScale(0); // the app is suspended behind the advert, as on a phone
    Input::setCaptured(true);
    unit->opening.raise();
    // Fills in the countdown at once instead of showing old text until the next frame. If an
    // `opening` listener has already closed the advert, this returns early.
    update();
}

void HouseAdOverlay::close() {
    // Emptied first, so a second call, even from a `closed` listener, finds nothing to do. The
    // local pointer keeps the unit alive until the signal has been raised.
    const std::shared_ptr<AdUnit> unit = std::exchange(showing_, nullptr);
    if (!unit) return;
    if (SceneObject* s = screen_.get()) s->setActive(false);
    Input::setCaptured(false);
    Time::setTimeScale(previousScale_);
    unit->setState(AdUnit::State::Done);
    // Raised last, with input and time scale restored. A listener may therefore present the next
    // advert at once, and that one saves the game's real scale rather than 0.
    unit->closed.raise();
}

void HouseAdOverlay::onDestroy() {
    if (showing_) Input::setCaptured(false); // never leave the game deaf
}

void HouseAdOverlay::setBanner(bool visible) {
    if (Text* t = bannerText_.get()) t->setText("Bonquil  -  " + localized("banner"));
    if (SceneObject* b = banner_.get()) b->setActive(visible);
}

bool HouseAdOverlay::bannerVisible() const {
    const SceneObject* b = banner_.get();
    return b && b->activeSelf();
}

void HouseAdOverlay::update() {
    if (!showing_) return;
    const HouseAdNetwork* net = network();
    const double elapsed = Time::unscaledTime() - shownAt_;
    const bool rewarded = showing_->kind() == AdUnit::Kind::Rewarded;
    const float length = rewarded ? HouseAdNetwork::kRewardedSeconds : HouseAdNetwork::kInterstitialSeconds;
    // Rounded up, so the count reaches 0 only when the full length has passed: of 15 seconds, 14.2
    // elapsed still shows 1. Later frames go negative and are held at 0.
    const int left = std::max(0, static_cast<int>(std::ceil(length - elapsed)));
    if (Text* t = countdown_.get())
        t->setText(left > 0 ? localized(rewarded ? "rewardIn" : "closeIn") + " " + std::to_string(left)
                            : (rewarded ? localized("rewardEarned") : std::string()));
    if (left == 0) {
        if (SceneObject* c = closeControl_.get()) c->setActive(true);
        // Offered only once the advert may end with nothing lost, so it never cuts a reward short.
        if (SceneObject* c = callToAction_.get()) c->setActive(true);
        // `left` stays 0 on each frame until the advert is closed, so the flag makes the reward a
        // single event. It is set before the signal is raised, so a listener that leads back here
        // cannot earn it twice.
        if (rewarded && !earned_) {
            earned_ = true;
            showing_->earnedReward.raise();
        }
    }
    // One second is shorter than either countdown, so a rewarded video ended at that point earns
    // nothing. When the network is gone this check is skipped and the advert runs on as usual.
    if (net && net->mode() == ServiceSettings::Ads::CloseEarly && elapsed >= HouseAdNetwork::kCloseEarlySeconds)
        close();
}

} // namespace bq
