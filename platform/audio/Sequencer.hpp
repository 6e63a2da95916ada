#pragma once
#include <vector>

#include <nlohmann/json.hpp>

namespace bq {

/// The step sequencer that renders music loops and stingers from songs:
/// `{"type": "song", "bpm": 96, "stepsPerBeat": 4, "gain": dB, "loop": bool,
///   "instruments": {"lead": VOICE, ...},
///   "tracks": [{"instrument": "lead", "gain": dB, "transpose": semitones, "repeat": n,
///               "steps": "C5 - E5 . G5+B5 x |"}]}`
/// (VOICE as in `Synth`). A step token is a note ("C5", "F#3", "Bb4"), notes played together
/// ("C4+E4+G4"), "x" (the instrument's own pitch), "-" (hold the previous notes one more step)
/// or "." (rest); "|" marks bars for the reader and counts nothing. The song lasts as long as its
/// longest track; a looping song wraps ringing tails into its start so the loop is seamless.
/// Every song is scaled to a peak of 0.8, then by its own "gain" (0 dB or below).
class Sequencer {
public:
    /// Mono samples at `Synth::kSampleRate`. Throws `RecipeError`.
    [[nodiscard]] static std::vector<float> render(const nlohmann::json& song);
};

} // namespace bq
