/*
 * Stateless conversions between decibels and linear gain, and between semitones and pitch factor.
 */
#include "game/audio/AudioUtilityFunctions.hpp"

#include <algorithm>
#include <cmath>

namespace bq {

float AudioUtilityFunctions::dBToLinear(float dB) {
    if (dB <= -80.0f) return 0.0f;
    return std::clamp(std::pow(10.0f, dB / 20.0f), 0.0f, 1.0f);
}

float AudioUtilityFunctions::LinearTodB(float linear) {
    // The negated test also catches NaN and keeps zero away from the logarithm.
    if (!(linear > 0.0f)) return -80.0f;
    return std::clamp(20.0f * std::log10(linear), -80.0f, 0.0f);
}

float AudioUtilityFunctions::SemitoneToPitch(float semitones) {
    // The upper limit is reached at 24 semitones.
    return std::clamp(std::pow(pitchSemConst, semitones), 0.0f, 4.0f);
}

float AudioUtilityFunctions::PitchToSemitone(float pitch) { return std::log(pitch) / std::log(pitchSemConst); }

} // namespace bq
