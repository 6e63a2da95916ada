/*
 * Registers the component with its one authored field, `speed`; nothing here reads it.
 */
#include "game/level/RotacijaEnemyBullet.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(RotacijaEnemyBullet) { type.field("speed", &RotacijaEnemyBullet::speed); }

} // namespace bq
