/*
 * Registers a component that holds nothing but a `speed` value.
 */
#include "game/level/ProjectileLayout.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(ProjectileLayout) {
    type.oldName("RotacijaEnemyBullet");
    type.field("speed", &ProjectileLayout::speed);
}

} // namespace bq
