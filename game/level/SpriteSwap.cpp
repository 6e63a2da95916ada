/*
 * Registers the component by name, with no fields to author.
 */
#include "game/level/SpriteSwap.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(SpriteSwap) {}

} // namespace bq
