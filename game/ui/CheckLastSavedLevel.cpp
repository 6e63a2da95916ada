/*
 * Registers a component type with no fields and no methods.
 */
#include "game/ui/CheckLastSavedLevel.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(CheckLastSavedLevel) {}

} // namespace bq
