#include "game/ui/MenuSwitch.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

BQ_COMPONENT(MenuSwitch) {
    type.oldName("menu");
    type.field("_menu", &MenuSwitch::_menu).method("upaliMenu", &MenuSwitch::upaliMenu).method("promjeniLevel", &MenuSwitch::promjeniLevel);
}

void MenuSwitch::upaliMenu() {
    if (SceneObject* m = _menu.get())
        m->setActive(true);
    else
        Log::error("menu on \"", gameObject().name(), "\": field \"_menu\" is not set");
}

void MenuSwitch::promjeniLevel(int broj) { Engine::current().loadScene(broj); }

} // namespace bq
