/*
 * Registers Biting as a component type with no fields listed.
 */
#include "game/level/Biting.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(Biting) {}

} // namespace bq
