/*
 * Turns an object at a steady rate scaled by frame time, flipping `reversed` on a timer if
 * `timeChange` is set.
 */
#include "game/level/RotationEnemy.hpp"

#include "game/audio/AudioData.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"

namespace bq {

BQ_COMPONENT(RotationEnemy) {
    type.oldFieldName("promjena", "reversed");
    type.field("rotateSpeed", &RotationEnemy::rotateSpeed)
        .field("reversed", &RotationEnemy::reversed)
        .field("timeChange", &RotationEnemy::timeChange)
        .field("time", &RotationEnemy::time)
        .field("rotationSFX", &RotationEnemy::rotationSFX);
}

void RotationEnemy::start() {
    timer = 0;
    if (rotationSFX) rotationSFX->Play(transform());
}

void RotationEnemy::update() {
    if (timeChange) {
        timer += Time::deltaTime();
        // Restarting from 0 drops the overshoot, so a reversal comes slightly later than `time`.
        // With `time` 0, any frame of positive length reverses the spin.
        if (timer > time) {
            timer = 0;
            reversed = !reversed;
        }
    }
    transform().rotate((reversed ? -1.0f : 1.0f) * rotateSpeed * Time::deltaTime());
}

} // namespace bq
