/*
 * Registers the component with its two authored fields; no logic follows.
 */
#include "game/ui/Level.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(Level) { type.field("LevelName", &Level::LevelName).field("stars", &Level::stars); }

} // namespace bq
