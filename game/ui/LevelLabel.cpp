/*
 * Registers LevelLabel under an older name too, with its two fields.
 */
#include "game/ui/LevelLabel.hpp"

#include "platform/core/Registry.hpp"

namespace bq {

BQ_COMPONENT(LevelLabel) {
    type.oldName("Level");
    type.field("LevelName", &LevelLabel::LevelName).field("stars", &LevelLabel::stars);
}

} // namespace bq
