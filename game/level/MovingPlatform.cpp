/*
 * Saves the local angles once in `start`, then writes y and z back each `update`, passing the
 * current x through.
 */
#include "game/level/MovingPlatform.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"

namespace bq {

BQ_COMPONENT(MovingPlatform) {}

void MovingPlatform::start() { rotacija = transform().localEulerAngles(); }

void MovingPlatform::update() {
    transform().setLocalEulerAngles({transform().localEulerAngles().x, rotacija.y, rotacija.z});
}

} // namespace bq
