/*
 * Registers two methods by name: one activates the object held in _menu, the other hands a build
 * index straight to the engine.
 */
#include "game/ui/menu.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

BQ_COMPONENT(menu) {
    type.field("_menu", &menu::_menu).method("upaliMenu", &menu::upaliMenu).method("promjeniLevel", &menu::promjeniLevel);
}

void menu::upaliMenu() {
    // With a null handle the call only logs.
    if (SceneObject* m = _menu.get())
        m->setActive(true);
    else
        Log::error("menu on \"", gameObject().name(), "\": field \"_menu\" is not set");
}

void menu::promjeniLevel(int broj) { Engine::current().loadScene(broj); }

} // namespace bq
