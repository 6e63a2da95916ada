/*
 * Activates the canvas set on the component when UpdateGame is called, a method registered by name
 * beside the field; with no canvas set, it logs an error and changes nothing.
 */
#include "game/services/ForceUpdateGame.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

struct ForceUpdateGameFields {
    static void describe(TypeBuilder<ForceUpdateGame>& type) {
        type.field("canvas", &ForceUpdateGame::canvas).method("UpdateGame", &ForceUpdateGame::UpdateGame);
    }
};

BQ_COMPONENT(ForceUpdateGame) { ForceUpdateGameFields::describe(type); }

void ForceUpdateGame::UpdateGame() {
    Log::debug("app 1");
    SceneObject* c = canvas.get();
    if (!c) {
        Log::error("ForceUpdateGame on \"", gameObject().name(), "\": canvas is not set");
        return;
    }
    c->setActive(true);
    Log::debug("app 2");
}

} // namespace bq
