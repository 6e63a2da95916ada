#include "game/ui/PauseMenu.hpp"

#include <string>

#include "game/ball/Ball.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/services/AnalyticMgr.hpp"
#include "game/ui/ToastManager.hpp"
#include "game/ui/Transition.hpp"
#include "platform/core/Prefs.hpp"
#include "platform/core/Time.hpp"
#include "platform/locale/LocalizationSettings.hpp"

namespace bq {

namespace {
// The key is asked for every frame and changes only with the scene: built once per level.
const std::string& easyModeKey() {
    static int builtFor = -1;
    static std::string key;
    if (const int index = Transition::LevelIndex(); index != builtFor || key.empty()) {
        key = PrefsKeys::TrajectoryStatePrefix + std::to_string(index);
        builtFor = index;
    }
    return key;
}
} // namespace

bool PauseMenu::EasyMode() { return prefs().getInt(easyModeKey(), 0) > 0; }

void PauseMenu::setEasyMode(bool on) { prefs().setInt(easyModeKey(), on ? 1 : 0); }

void PauseMenu::toggle_TrajectoryMode() {
    if (EasyMode()) {
        setEasyMode(false);
        lastEasyModeValue = EasyMode();
        bind(easyMode, "easyMode", ezOffString);
        update_colors();
    } else {
        // Turning easy mode on always costs a rewarded video.
        show(confirmEasyModeUI, "confirmEasyModeUI", true);
    }
    if (OnTrajectoryToggleClick.size() > 0) OnTrajectoryToggleClick.raise();
}

void PauseMenu::ConfirmTrajectory_No() { show(confirmEasyModeUI, "confirmEasyModeUI", false); }

void PauseMenu::ConfirmTrajectory_Yes() {
    showRewardedVideo([this](bool paid) {
        if (!paid) return; // the video opened; the reward comes with a second call
        canPause = true;
        show(confirmEasyModeUI, "confirmEasyModeUI", false);
        AnalyticMgr::LogEvent("easymode_enabled_level_" + std::to_string(levelNumber()));
        AnalyticMgr::LogEvent("EasyReward_completion");
        setEasyMode(!EasyMode());
        lastEasyModeValue = EasyMode();
        // "Easy mode activated for this level", in the player's language.
        ToastManager::Instance().Show(LocalizationSettings::getString("Toasts", "easyModeOn"));
        bind(easyMode, "easyMode", EasyMode() ? ezOnString : ezOffString);
        update_colors();
    });
}

void PauseMenu::Trajectory_Yes() {
    AnalyticMgr::LogEvent("easymode_prompt_yes");
    Time::setTimeScale(1);
    Ball::canMove = true;
    canPause = true;
    OnTrajectoryAnswer.raise(true);
}

void PauseMenu::Trajectory_No() {
    AnalyticMgr::LogEvent("easymode_prompt_no");
    OnTrajectoryAnswer.raise(false);
}

} // namespace bq
