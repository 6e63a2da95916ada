/*
 * Polls the back button each frame and turns a press into one action. It walks the closers in
 * order and presses the first that is active in the hierarchy; if none qualifies, it opens the
 * quit panel. Quit and Stay are registered by name as the answers.
 */
#include "game/ui/StartSceneBack.hpp"

#include "game/ui/StartScene.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"

namespace bq {

BQ_COMPONENT(StartSceneBack) {
    using B = StartSceneBack;
    type.field("closers", &B::closers)
        .field("quitPanel", &B::quitPanel)
        .field("startScene", &B::startScene)
        .method("Quit", &B::Quit)
        .method("Stay", &B::Stay);
}

void StartSceneBack::Quit() {
    Log::info("StartSceneBack: the player quits from the main menu");
    Engine::current().quit(0);
}

void StartSceneBack::Stay() {
    if (SceneObject* panel = quitPanel.get()) panel->setActive(false);
}

void StartSceneBack::update() {
    if (!Input::backButtonDown()) return;
    const StartScene* scene = startScene.get();
    // Null once the set-up is over, which makes the panel's closer count again.
    const SceneObject* hiddenAtStart = scene && scene->settingUp() ? scene->SettingPanel.get() : nullptr;
    for (const Handle<Button>& closer : closers) {
        Button* button = closer.get();
        if (!button || !button->gameObject().activeInHierarchy()) continue;
        // Active but off-screen: pressing this one would spend the key on a panel the player
        // cannot see.
        if (hiddenAtStart && button->gameObject().isChildOf(*hiddenAtStart)) continue;
        button->press();
        // One press closes one panel, so nested panels take one press each.
        return;
    }
    SceneObject* panel = quitPanel.get();
    if (!panel) {
        Log::error("StartSceneBack on \"", gameObject().name(), "\": field \"quitPanel\" is not set; nothing is asked");
        return;
    }
    panel->setActive(true);
}

} // namespace bq
