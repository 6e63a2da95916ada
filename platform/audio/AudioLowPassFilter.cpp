/*
 * Turns an authored cutoff in hertz, fixed or read from a distance curve, into the one
 * high-frequency gain the back end's filter takes, and registers the component's fields.
 */
#include "platform/audio/AudioLowPassFilter.hpp"

#include <cmath>

#include "platform/core/Registry.hpp"

namespace bq {

float AudioLowPassFilter::gainHFForCutoff(float cutoffHz) {
    constexpr float kReference = 5000.0f; // Hz, fixed by the back end
    // Written as a negated test so that NaN also lands here and closes the filter.
    if (!(cutoffHz > 0.0f)) return 0.0f;
    if (cutoffHz >= 20000.0f) return 1.0f;
    const float r = kReference / cutoffHz;
    return 1.0f / std::sqrt(1.0f + r * r * r * r);
}

float AudioLowPassFilter::cutoffAt(float normalisedDistance) const {
    return customCutoffCurve.empty() ? cutoffFrequency : customCutoffCurve.evaluate(normalisedDistance);
}

BQ_COMPONENT(AudioLowPassFilter) {
    type.field("cutoffFrequency", &AudioLowPassFilter::cutoffFrequency)
        .field("lowpassResonanceQ", &AudioLowPassFilter::lowpassResonanceQ)
        .field("customCutoffCurve", &AudioLowPassFilter::customCutoffCurve);
}

} // namespace bq
