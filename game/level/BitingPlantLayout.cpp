/*
 * Only registers the component, with "Biting" as its old name.
 */
#include "game/level/BitingPlantLayout.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(BitingPlantLayout) { type.oldName("Biting"); }

} // namespace bq
