/*
 * Moves the settings panel far off, activates it, and after a delay deactivates it and restores
 * its position. The position is read and written through the RectTransform when there is one,
 * otherwise through the plain transform. settingUp_ is true between the two steps.
 */
#include "game/ui/StartScene.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/RectTransform.hpp"

namespace bq {

BQ_COMPONENT(StartScene) {
    type.field("SettingPanel", &StartScene::SettingPanel).method("DeActive", &StartScene::DeActive);
}

namespace {
constexpr float kFarAway = 10000; // canvas units, well outside any screen
}

// Dereferences the panel unchecked, so callers must first make sure it is set.
void StartScene::place(Vec2 at) {
    SceneObject& panel = *SettingPanel.get();
    if (auto* rect = panel.getComponent<RectTransform>())
        rect->anchoredPosition = at;
    else
        panel.transform().setPosition({at.x, at.y, 0});
}

void StartScene::awake() {
    SceneObject* panel = SettingPanel.get();
    if (!panel) {
        Log::error("StartScene on \"", gameObject().name(), "\": field \"SettingPanel\" is not set");
        return;
    }
    if (auto* rect = panel->getComponent<RectTransform>())
        startTrans = rect->anchoredPosition;
    else
        startTrans = {panel->transform().position().x, panel->transform().position().y};
    // Comes after the position is saved and before the panel is activated, so the panel never
    // appears in its authored place.
    place({kFarAway, kFarAway});
    settingUp_ = true;
    panel->setActive(true);
    invoke("DeActive", 0.5f);
}

void StartScene::DeActive() {
    SceneObject* panel = SettingPanel.get();
    if (!panel) {
        Log::error("StartScene on \"", gameObject().name(), "\": field \"SettingPanel\" is not set");
        return;
    }
    settingUp_ = false;
    // Hidden before it is moved back, or it could flash up on screen.
    panel->setActive(false);
    place(startTrans);
}

} // namespace bq
