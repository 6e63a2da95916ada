#include "game/level/Particlerotation.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"

namespace bq {

BQ_COMPONENT(Particlerotation) {}

// Recomputed and never applied, as the piece always did.
void Particlerotation::update() { rotation = transform().eulerAngles(); }

} // namespace bq
