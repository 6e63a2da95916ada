/*
 * Adds its value to the shared `PoenManager::poeni` and switches itself off; the `activeSelf` test
 * stops a repeated contact from counting twice.
 */
#include "game/level/Poen.hpp"

#include "game/level/PoenManager.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/Collider2D.hpp"

namespace bq {

BQ_COMPONENT(Poen) { type.field("poen", &Poen::poen); }

void Poen::onTriggerEnter2D(Collider2D& other) {
    if (other.tag() != "ball" || !gameObject().activeSelf()) return;
    PoenManager::poeni += poen;
    gameObject().setActive(false);
}

} // namespace bq
