#pragma once

namespace bq {

/// Level and pitch conversions of the sound cues (32-bit floats throughout).
class AudioUtilityFunctions {
public:
    /// The twelfth root of two: the pitch factor of one semitone.
    static inline const float pitchSemConst = 1.0594631f;

    /// 0 at -80 dB or below; otherwise 10^(dB/20) clamped to [0, 1], so levels above 0 dB play at full gain.
    [[nodiscard]] static float dBToLinear(float dB);
    /// -80 for 0 or less; otherwise 20 log10(linear) clamped to [-80, 0].
    [[nodiscard]] static float LinearTodB(float linear);
    /// `pitchSemConst` to the power `semitones`, clamped to [0, 4] (at most two octaves up).
    [[nodiscard]] static float SemitoneToPitch(float semitones);
    /// The logarithm of `pitch` to the base `pitchSemConst`.
    [[nodiscard]] static float PitchToSemitone(float pitch);
};

} // namespace bq
