// The menus in the run report: which panels cover the screen, the sound switches and the mixer's
// snapshot, the stage page, the stars the win panel filled, and in the level selection the state and the best
// stars of every level button.
#include <nlohmann/json.hpp>

#include "game/common/PrefsKeys.hpp"
#include "game/ui/LevelUnlocker.hpp"
#include "game/ui/PauseMenu.hpp"
#include "game/ui/StarBoard.hpp"
#include "game/ui/UISlider.hpp"
#include "game/ui/WinStars.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

BQ_REPORT_SECTION(report) {
    // Without a running engine the section is left out.
    Engine* engine = Engine::tryCurrent();
    if (!engine) return;
    PauseMenu* menu = engine->findObjectOfType<PauseMenu>(true);
    UISlider* slider = engine->findObjectOfType<UISlider>(true);
    LevelUnlocker* levels = engine->findObjectOfType<LevelUnlocker>(true);
    // A scene with none of these three has no menu state to tell, so "menus" is absent rather than
    // filled with defaults.
    if (!menu && !slider && !levels) return;

    nlohmann::json out;
    nlohmann::json panels = nlohmann::json::array();
    if (menu) {
        const std::pair<const char*, const Handle<SceneObject>*> fields[] = {
            {"pauseUI", &menu->pauseUI},
            {"menuUI", &menu->menuUI},
            {"retryUI", &menu->retryUI},
            {"retryPanel", &menu->retryPanel},
            {"losePanel", &menu->losePanel},
            {"rateUI", &menu->rateUI},
            {"confirmHeartUI", &menu->confirmHeartUI},
            {"confirmEasyModeUI", &menu->confirmEasyModeUI}};
        // activeInHierarchy() also looks at the parents, so a panel switched on under a hidden
        // parent is not listed.
        for (const auto& [name, panel] : fields)
            if (SceneObject* p = panel->get(); p && p->activeInHierarchy()) panels.push_back(name);
        // PauseMenu holds no handle to the win panel, so it is looked up by its object name.
        if (SceneObject* win = engine->find("LevelWinPanel"); win && win->activeInHierarchy())
            panels.push_back("LevelWinPanel");
        out["SFXisOn"] = menu->SFXisOn;
        out["MusicIsOn"] = menu->MusicIsOn;
        out["easyMode"] = PauseMenu::EasyMode();
    } else {
        // With no PauseMenu in the scene the switches come from the saved preferences, where a key
        // never saved counts as on.
        const Prefs& prefs = engine->prefs();
        out["SFXisOn"] = prefs.getString(PrefsKeys::SFX_State, PrefsKeys::On) == PrefsKeys::On;
        out["MusicIsOn"] = prefs.getString(PrefsKeys::MUSIC_State, PrefsKeys::On) == PrefsKeys::On;
        out["easyMode"] = false;
    }
    // Written even when empty, so a reader finds an array in either case.
    out["panels"] = panels;
    out["snapshot"] = AudioMixer::current().currentSnapshot();
    const int buildIndex = engine->activeScene().buildIndex();
    // A slider's own page wins. Otherwise integer division gives the stage from 0: the level at
    // kFirstLevel + 27 is on page 0, the one at kFirstLevel + 28 on page 1. A scene before
    // kFirstLevel without a slider gets no "page".
    if (slider)
        out["page"] = slider->page();
    else if (buildIndex >= SceneManager::kFirstLevel)
        out["page"] = (buildIndex - SceneManager::kFirstLevel) / 28; // the stage the level belongs to
    if (levels) out["levels"] = levels->states();
    if (const StarBoard* board = engine->findObjectOfType<StarBoard>(true)) {
        out["stars"] = board->digits();
        out["stageStars"] = board->stageStars();
    }
    if (const WinStars* win = engine->findObjectOfType<WinStars>(true)) out["winStarsFilled"] = win->filled();
    // Assigned whole at the end, replacing an earlier "menus" entry.
    report["menus"] = out;
}

} // namespace bq
