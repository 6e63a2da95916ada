/*
 * Stores the local angles at start, then writes back y and z in each update, keeping the current
 * x.
 */
#include "game/level/RotationLock.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"

namespace bq {

BQ_COMPONENT(RotationLock) { type.oldName("MovingPlatform"); }

void RotationLock::start() { angles = transform().localEulerAngles(); }

void RotationLock::update() { transform().setLocalEulerAngles({transform().localEulerAngles().x, angles.y, angles.z}); }

} // namespace bq
