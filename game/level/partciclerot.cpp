#include "game/level/partciclerot.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"

namespace bq {

BQ_COMPONENT(partciclerot) {}

// Recomputed and never applied, as the piece always did.
void partciclerot::update() {
    const Transform* parent = transform().parent();
    rotation = parent ? parent->eulerAngles() : transform().eulerAngles();
}

} // namespace bq
