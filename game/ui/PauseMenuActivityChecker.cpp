/*
 * Times the player's stay in a level and raises the question once the limit is passed or a death
 * is recorded. The per-frame update feeds CustomUpdate; the answer comes back through PauseMenu's
 * static events, and onAnswer stores the preference that stops later updates. wasAsked keeps the
 * panel from being shown again while it waits for an answer, and the stored preference does the
 * same for later levels, so both are needed.
 */
#include "game/ui/PauseMenuActivityChecker.hpp"

#include "game/common/PrefsKeys.hpp"
#include "game/lives/HeartsManager.hpp"
#include "game/ui/PauseMenu.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"

namespace bq {

BQ_COMPONENT(PauseMenuActivityChecker) {
    using P = PauseMenuActivityChecker;
    type.field("tutorialFinger", &P::tutorialFinger)
        .field("itemToAsk", &P::itemToAsk)
        .field("pauseMenu", &P::pauseMenu)
        .field("objectsEnableToCheck", &P::objectsEnableToCheck)
        .field("ignore", &P::ignore);
}

bool PauseMenuActivityChecker::WasAskedToChangeMode() {
    return Engine::current().prefs().getInt(PrefsKeys::WasAskedToChangeMode, 0) == 1;
}

void PauseMenuActivityChecker::setWasAskedToChangeMode(bool asked) {
    Engine::current().prefs().setInt(PrefsKeys::WasAskedToChangeMode, asked ? 1 : 0);
}

void PauseMenuActivityChecker::awake() {
    levelTime = 0;
    wasAsked = false;
    answerId_ = PauseMenu::OnTrajectoryAnswer.subscribe([this](bool yes) { onAnswer(yes); });
    toggleId_ = PauseMenu::OnTrajectoryToggleClick.subscribe([this] { show(tutorialFinger, "tutorialFinger", false); });
    HeartsManager::subscribeOnDie(*this, [this] { wasDiedOnce = true; });
}

// The handlers capture this; left subscribed, the static events would call into a destroyed
// component.
void PauseMenuActivityChecker::onDestroy() {
    PauseMenu::OnTrajectoryAnswer.unsubscribe(answerId_);
    PauseMenu::OnTrajectoryToggleClick.unsubscribe(toggleId_);
}

void PauseMenuActivityChecker::update() {
    if (WasAskedToChangeMode()) return;
    // A death while a watched object is active stays in wasDiedOnce and is asked about on the
    // first frame when none is. Empty handles are skipped.
    for (const Handle<SceneObject>& watched : objectsEnableToCheck)
        if (const SceneObject* o = watched.get(); o && o->activeSelf()) return;
    CustomUpdate(Time::deltaTime());
}

void PauseMenuActivityChecker::CustomUpdate(float deltaTime) {
    if (ignore || PauseMenu::EasyMode() || wasAsked) return;
    levelTime += deltaTime;
    // 59.9 s plus a 0.2 s frame gives 60.1, which passes the strict limit; a death skips the wait.
    if (levelTime > timeToAskMode || wasDiedOnce) {
        show(itemToAsk, "itemToAsk", true);
        Log::debug("Try ask");
        wasAsked = true;
    }
}

void PauseMenuActivityChecker::onAnswer(bool yes) {
    show(itemToAsk, "itemToAsk", false);
    if (yes) {
        if (PauseMenu* menu = pauseMenu.get())
            menu->toggle_Pause();
        else
            Log::error("PauseMenuActivityChecker on \"", gameObject().name(),
                       "\": field \"pauseMenu\" is not set; the pause panel is not opened");
        show(tutorialFinger, "tutorialFinger", true);
    }
    // A no is stored too. A question left unanswered is not, so a later level can ask again.
    setWasAskedToChangeMode(true);
}

void PauseMenuActivityChecker::show(const Handle<SceneObject>& object, const char* field, bool shown) {
    if (SceneObject* o = object.get())
        o->setActive(shown);
    else
        Log::error("PauseMenuActivityChecker on \"", gameObject().name(), "\": field \"", field, "\" is not set");
}

} // namespace bq
