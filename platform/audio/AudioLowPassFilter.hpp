#pragma once
#include "platform/audio/Curve.hpp"
#include "platform/core/Component.hpp"

namespace bq {

/// A low-pass filter on the sound of the audio source on the same scene object.
/// `customCutoffCurve`, when it has keys, gives the cutoff (Hz) over the listener distance
/// divided by the source's maximum distance; otherwise `cutoffFrequency` holds.
class AudioLowPassFilter : public Component {
public:
    float cutoffFrequency = 22000; // Hz
    float lowpassResonanceQ = 1;   // kept for authoring; the back end's filter has no resonance
    Curve customCutoffCurve;

    /// The back end's low-pass has no cutoff: it is a shelf that scales frequencies above a
    /// fixed 5 kHz reference by a gain. We give it the gain a second-order Butterworth low-pass
    /// with this cutoff has at 5 kHz, 1 / sqrt(1 + (5000 / cutoff)^4), so 22000 Hz (and above
    /// 20000) is fully open (1), 8000 Hz gives 0.93, 3000 Hz 0.34 and 1000 Hz 0.04. A
    /// non-positive cutoff closes it (0).
    [[nodiscard]] static float gainHFForCutoff(float cutoffHz);
    /// The cutoff in use at a listener distance (normalised by the source's maximum distance).
    [[nodiscard]] float cutoffAt(float normalisedDistance) const;
};

} // namespace bq
