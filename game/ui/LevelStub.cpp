/*
 * Registers LevelStub, which has no behaviour, under an old name too.
 */
#include "game/ui/LevelStub.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(LevelStub) { type.oldName("LevelManager"); }

} // namespace bq
