/*
 * Reads the best stars of the levels once at start, adds them up by stage and fills in the label
 * under each button. After that, update compares the slider's page with the one last shown and
 * rewrites the total when it changes. The level buttons and their lock states come from the
 * LevelUnlocker on the same object.
 */
#include "game/ui/StarBoard.hpp"

#include <algorithm>

#include "game/common/LevelRecords.hpp"
#include "game/common/SceneObjectExtensions.hpp"
#include "game/ui/LevelUnlocker.hpp"
#include "game/ui/UISlider.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

BQ_COMPONENT(StarBoard) {
    type.field("slider", &StarBoard::slider)
        .field("stageTotal", &StarBoard::stageTotal)
        .field("levelsPerStage", &StarBoard::levelsPerStage);
}

std::string StarBoard::glyphs(int earned) {
    std::string out;
    for (int i = 0; i < LevelRecords::kMaxStars; ++i)
        out += i < earned ? "\u2605" : "\u2606";
    return out;
}

void StarBoard::start() {
    const LevelUnlocker* unlocker = gameObject().getComponent<LevelUnlocker>();
    if (!unlocker) {
        Log::error("StarBoard on \"", gameObject().name(), "\": no LevelUnlocker beside it; no stars are shown");
        return;
    }
    const Prefs& prefs = Engine::current().prefs();
    const auto& buttons = unlocker->levelButtons;
    digits_ = LevelRecords::starDigits(prefs, static_cast<int>(buttons.size()));
    // Keeps the divisions below from dividing by zero when the field is 0 or negative.
    const int perStage = std::max(levelsPerStage, 1);
    // Rounds up, so a partly filled last stage gets its own entry: 30 buttons at 28 per stage give
    // (30 + 27) / 28 = 2.
    stageStars_.assign((buttons.size() + perStage - 1) / perStage, 0);
    const std::string& states = unlocker->states();
    for (std::size_t at = 0; at < buttons.size(); ++at) {
        const int earned = digits_[at] - '0';
        // Counted before the label is looked up, so a level without a button or label still adds
        // to its stage.
        stageStars_[at / perStage] += earned;
        SceneObject* button = buttons[at].get();
        SceneObject* label = button ? SceneObjectExtensions::GetChild(*button, kStarsLabel, true) : nullptr;
        if (!label) continue;
        // A locked level has nothing to show yet.
        const bool open = at < states.size() ? states[at] != 'l' : earned > 0;
        label->setActive(open);
        if (Text* t = label->getComponent<Text>()) t->setText(glyphs(earned));
    }
    // Forgets the page shown so that the update below writes the total at once.
    shownPage_ = -1;
    update();
}

void StarBoard::update() {
    const UISlider* s = slider.get();
    const int page = s ? s->page() : 0;
    if (page != shownPage_) showStage(page);
}

void StarBoard::showStage(int page) {
    // Recorded before the checks, so a page without an entry is not tried again each frame.
    shownPage_ = page;
    Text* t = stageTotal.get();
    if (!t || page < 0 || page >= static_cast<int>(stageStars_.size())) return;
    const int possible = std::max(levelsPerStage, 1) * LevelRecords::kMaxStars;
    t->setText("\u2605 " + std::to_string(stageStars_[page]) + " / " + std::to_string(possible));
}

} // namespace bq
