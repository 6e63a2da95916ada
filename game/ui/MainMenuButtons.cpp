/*
 * Handles the main menu's controls. `start` fills in addresses the scene left unset from the
 * service settings and, when the services are reachable, applies the saved language. The social
 * pages take two steps: an opener shows the popup and notes its page in `actionIndex`, then
 * `OpenLink` opens the address that index selects. Sharing and the achievements panel act at once.
 */
#include "game/ui/MainMenuButtons.hpp"

#include "game/common/PrefsKeys.hpp"
#include "game/ui/ToastManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/locale/LocalizationSettings.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/Services.hpp"

namespace bq {

BQ_COMPONENT(MainMenuButtons) {
    type.oldName("MainMenuBuittons");
    using M = MainMenuButtons;
    type.field("socialPageURL", &M::socialPageURL)
        .field("twitterURL", &M::twitterURL)
        .field("androidSharerURL", &M::androidSharerURL)
        .field("linkPopup", &M::linkPopup)
        .method("OpenSocialPage", &M::OpenSocialPage)
        .method("OpenTWPage", &M::OpenTWPage)
        .method("OpenLink", &M::OpenLink)
        .method("ShareGame", &M::ShareGame)
        .method("OpenSettingPanel", &M::OpenSettingPanel)
        .method("OpenAchievements", &M::OpenAchievements);
}

namespace {
constexpr const char* kUnset = "...";

// The scene's own value wins; the setting is used only where the field is empty or still holds the
// placeholder.
std::string configured(const std::string& authored, const std::string& setting) {
    return authored.empty() || authored == kUnset ? setting : authored;
}
std::string socialSetting(const char* name) {
    // A lookup with `find` lets a missing entry give an empty address instead of failing at start.
    const auto& social = Services::settings().social;
    const auto it = social.find(name);
    return it == social.end() ? std::string() : it->second;
}
} // namespace

void MainMenuButtons::start() {
    socialPageURL = configured(socialPageURL, socialSetting("first"));
    twitterURL = configured(twitterURL, socialSetting("second"));
    androidSharerURL = configured(androidSharerURL, Services::settings().storeUrl);
    if (Services::isReachable())
        LocalizationSettings::setSelectedIndex(Engine::current().prefs().getInt(PrefsKeys::languageIndex, 0));
}

void MainMenuButtons::showPopup() {
    if (SceneObject* p = linkPopup.get())
        p->setActive(true);
    else
        Log::error("MainMenuButtons on \"", gameObject().name(), "\": field \"linkPopup\" is not set");
}

void MainMenuButtons::OpenSocialPage() {
    showPopup();
    // Kept until the popup is confirmed, because `OpenLink` takes no argument and has no other way
    // to know the page.
    actionIndex = 1;
}

void MainMenuButtons::OpenTWPage() {
    showPopup();
    actionIndex = 2;
}

// Any index other than 1 selects `twitterURL`, the initial 0 included.
void MainMenuButtons::OpenLink() { Services::openUrl(actionIndex == 1 ? socialPageURL : twitterURL); }

void MainMenuButtons::ShareGame() {
    const std::string title = "Check out Bonquil " + androidSharerURL;
    // The toast appears only when the share call returns true.
    if (Services::share({"Bonquil ", title, title}))
        ToastManager::Instance().Show(LocalizationSettings::getString("MainMenu", "shared"));
}

void MainMenuButtons::OpenAchievements() {
    // The achievements screen is its own piece of the start scene.
    SceneObject* panel = nullptr;
    // The loop does not stop at a match, so the last object of that name is the one shown.
    for (const auto& o : Engine::current().activeScene().objects())
        if (o->name() == "AchievementsPanel") panel = o.get();
    if (!panel) {
        Log::error("MainMenuButtons on \"", gameObject().name(),
                   "\": the start scene has no object \"AchievementsPanel\"; nothing is shown");
        return;
    }
    panel->setActive(true);
}

} // namespace bq
