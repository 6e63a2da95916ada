/*
 * Registers a component type with no fields and no methods.
 */
#include "game/ui/ChangeTextReference.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(ChangeTextReference) {}

} // namespace bq
