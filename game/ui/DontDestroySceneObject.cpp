/*
 * On waking, marks a root object to survive scene loads, then destroys the second entry when the
 * engine finds two or more of this component.
 */
#include "game/ui/DontDestroySceneObject.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

BQ_COMPONENT(DontDestroySceneObject) {}

void DontDestroySceneObject::awake() {
    Engine& engine = Engine::current();
    if (!gameObject().parent()) engine.dontDestroyOnLoad(gameObject());
    const auto copies = engine.findObjectsOfType<DontDestroySceneObject>();
    if (copies.size() >= 2) copies[1]->gameObject().destroy();
}

} // namespace bq
