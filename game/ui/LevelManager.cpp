/*
 * Registers a component type with no fields and no methods.
 */
#include "game/ui/LevelManager.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(LevelManager) {}

} // namespace bq
