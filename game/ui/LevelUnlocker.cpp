/*
 * Prepares the level buttons in one pass at start. The reached level is settled first; each button
 * then gets its number, its lock and, if it is the next to play, the highlighted face and blinking
 * glow. The outcome is kept as one letter per button in `states_`. `SetUnlock` only writes the
 * saved value, so buttons already set up do not change.
 */
#include "game/ui/LevelUnlocker.hpp"

#include "game/common/PrefsKeys.hpp"
#include "game/common/SceneObjectExtensions.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Tween.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace bq {

BQ_COMPONENT(LevelUnlocker) {
    type.oldName("LevelsManager");
    type.field("levelButtons", &LevelUnlocker::levelButtons)
        .field("levelsToUnlock", &LevelUnlocker::levelsToUnlock)
        .field("devMode", &LevelUnlocker::devMode)
        .field("LayerFlash1st", &LevelUnlocker::LayerFlash1st)
        .field("setLevelUnlock", &LevelUnlocker::setLevelUnlock)
        .method("SetUnlock", &LevelUnlocker::SetUnlock);
}

namespace {
constexpr const char* kLevelNumber = "LevelNumber"; // the label, anywhere under the button
constexpr float kBlinkSeconds = 0.8f;
} // namespace

void LevelUnlocker::SetUnlock() { Engine::current().prefs().setInt(PrefsKeys::levelReached, setLevelUnlock); }

void LevelUnlocker::start() {
    const Prefs& prefs = Engine::current().prefs();
    // In `devMode` this is one past the last index, so no button equals it and none becomes
    // current.
    levelReached =
        devMode ? static_cast<int>(levelButtons.size())
                : (prefs.hasKey(PrefsKeys::levelReached) ? prefs.getInt(PrefsKeys::levelReached) : levelsToUnlock);
    // Filled with 'l' beforehand, so an entry skipped below for lack of an object still has a
    // letter and the positions stay aligned.
    states_.assign(levelButtons.size(), 'l');
    for (std::size_t at = 0; at < levelButtons.size(); ++at) {
        const int j = static_cast<int>(at);
        SceneObject* button = levelButtons[at].get();
        if (!button) {
            Log::error("LevelUnlocker on \"", gameObject().name(), "\": field \"levelButtons\" has no object at ", j);
            continue;
        }
        SceneObject* selected = SceneObjectExtensions::GetChild(*button, "Selected");
        SceneObject* locked = SceneObjectExtensions::GetChild(*button, "Locked");
        if (selected) selected->setActive(false);
        if (SceneObject* label = SceneObjectExtensions::GetChild(*button, kLevelNumber, true))
            if (Text* t = label->getComponent<Text>()) t->setText(std::to_string(j + 1));
        // A level whose map is not made yet stays locked, however far the player has come.
        const bool open = j <= levelReached && SceneManager::isMade(SceneManager::kFirstLevel + j);
        if (j == levelReached && open) {
            if (SceneObject* face = button->child(0))
                if (Image* img = face->getComponent<Image>()) img->setSprite(LayerFlash1st);
            if (selected) {
                selected->setActive(true);
                // Fades out and back without end, since -1 sets no limit on the loops.
                if (Image* glow = selected->getComponent<Image>())
                    Tweens::fade(*glow, 0, kBlinkSeconds).setLoops(-1, LoopType::Yoyo);
            }
        }
        if (locked) locked->setActive(!open);
        states_[at] = !open ? 'l' : j == levelReached ? 'c' : 'o';
    }
}

} // namespace bq
