#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace bq {

/// The main menu's social pages (behind a confirmation), sharing the game, and the saved
/// language at start when a network is there.
class MainMenuButtons : public Component {
public:
    /// Left at "...", the addresses come from `assets/config/services.json`: `social.first`,
    /// `social.second` and `storeUrl`.
    std::string socialPageURL = "...";
    std::string twitterURL = "...";
    std::string androidSharerURL = "...";
    Handle<SceneObject> linkPopup;

    void OpenSocialPage();
    void OpenTWPage();
    void OpenLink();
    void ShareGame();
    void OpenSettingPanel() {}
    /// The achievements control: shows the scene's "AchievementsPanel".
    void OpenAchievements();

    void start() override;

private:
    void showPopup();
    int actionIndex = 0;
};

} // namespace bq
