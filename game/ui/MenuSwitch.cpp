/*
 * Turns a menu object on, or loads a scene straight through the engine, through methods registered
 * by name. A missing menu object is logged and nothing else happens.
 */
#include "game/ui/MenuSwitch.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

BQ_COMPONENT(MenuSwitch) {
    // Each pair gives the earlier name first and the current one second.
    type.oldFieldName("_menu", "menuObject");
    type.oldMethodName("upaliMenu", "ShowMenu");
    type.oldMethodName("promjeniLevel", "LoadSceneNow");
    type.oldName("menu");
    type.field("menuObject", &MenuSwitch::menuObject)
        .method("ShowMenu", &MenuSwitch::ShowMenu)
        .method("LoadSceneNow", &MenuSwitch::LoadSceneNow);
}

void MenuSwitch::ShowMenu() {
    if (SceneObject* m = menuObject.get())
        m->setActive(true);
    else
        Log::error("menu on \"", gameObject().name(), "\": field \"_menu\" is not set");
}

void MenuSwitch::LoadSceneNow(int buildIndex) { Engine::current().loadScene(buildIndex); }

} // namespace bq
