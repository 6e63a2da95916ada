#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bq {

/// A recipe or song that cannot be rendered; the message says where in it.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One voice of a recipe: a waveform through an envelope, with pitch slide, vibrato, tremolo
/// and a filter. Authored as JSON (all keys optional):
///   "wave": "sine" | "triangle" | "square" | "pulse" | "saw" | "noise"   (default sine)
///   "freq": Hz or "note": "C5"; "freqEnd": Hz (or "noteEnd"), reached after "slideTime" s
///   (default: the voice's whole length), exponential in pitch
///   "duty": 0..1 (pulse), "harmonics": [amplitudes of partials 1, 2, 3...] (sine only)
///   "vibrato": {"rate": Hz, "depth": semitones, "delay": s}; "tremolo": {"rate": Hz, "depth": 0..1}
///   "attack", "decay", "hold", "release": s; "sustain": level 0..1 during hold
///   "delay": s after the start; "gain": dB
///   "filter": {"type": "lowpass" | "highpass" | "bandpass", "cutoff": Hz, "cutoffEnd": Hz, "q": 0.707}
///   "seed": noise seed
struct SynthVoice {
    enum class Wave { Sine, Triangle, Square, Pulse, Saw, Noise };
    enum class Filter { None, LowPass, HighPass, BandPass };
    Wave wave = Wave::Sine;
    float freq = 440, freqEnd = 0, slideTime = 0; // freqEnd 0: no slide
    float duty = 0.5f;
    std::vector<float> harmonics;
    float vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;
    float tremoloRate = 0, tremoloDepth = 0;
    float attack = 0.005f, decay = 0.05f, sustain = 0.7f, hold = 0.1f, release = 0.1f;
    float delay = 0, gain = 1; // gain linear
    Filter filter = Filter::None;
    float cutoff = 20000, cutoffEnd = 0, q = 0.7071f;
    std::uint32_t seed = 1;
    /// Seconds from the start of the voice to the end of its release.
    [[nodiscard]] float length() const { return delay + attack + decay + hold + release; }
};

/// Renders sounds from recipes and songs at start-up; everything is deterministic, so a clip
/// can be cached by the hash of its recipe.
///
/// A sound: `{"gain": dB, "length": s, "loop": bool, "layers": [VOICE, ...]}` (or one voice's keys
/// at the top level). With "loop", the tail is cross-faded into the head so the clip repeats
/// without a click.
///
/// A recipe with `"type": "song"` goes to the step sequencer (`Sequencer`).
///
/// Ranges: frequencies 0 to 22050 Hz, envelope times and delays 0 to 10 s (release from 0.001 s),
/// slides and vibrato delays up to 60 s, rates up to 100 Hz, vibrato depth up to 24 semitones,
/// gains -80 to 24 dB, cutoffs 10 to 22050 Hz, q 0.05 to 50, at most 32 harmonics of 0 to 10 each,
/// at most 16 layers. A song is 20 to 400 bpm, 1 to 16 steps a beat, tracks repeated at most 256
/// times, at most 600 s long and 600 s of voices (every note's length added up).
class Synth {
public:
    static constexpr int kSampleRate = 44100;
    /// Bump when rendering changes, so clips cached on disk are rendered again.
    static constexpr int kVersion = 4;

    /// Mono samples in [-1, 1] at `kSampleRate`. Throws `RecipeError`.
    [[nodiscard]] static std::vector<float> render(const nlohmann::json& recipe);
    [[nodiscard]] static SynthVoice parseVoice(const nlohmann::json& j, const std::string& where);
    /// Adds one voice at `freq` held for `gate` seconds (sustain) into `out` from sample `start`;
    /// with `wrap`, samples past the end continue at the start.
    static void addVoice(const SynthVoice& v, float freq, float gate, float gain, std::vector<float>& out,
                         std::size_t start, bool wrap);
    /// "A4" = 440 Hz; throws `RecipeError` for a bad name.
    [[nodiscard]] static float noteFrequency(const std::string& note);
    /// `j[key]` as a number from `lo` to `hi`, or `fallback` when absent; anything else is a
    /// `RecipeError` at `where.key`. Every parameter has a range: an unbounded one could ask for
    /// terabytes of samples or minutes of rendering at start-up.
    [[nodiscard]] static float parameter(const nlohmann::json& j, const char* key, float fallback,
                                         const std::string& where, float lo, float hi);
    /// Scales `samples` down so that the peak is at most `peak` (never up).
    static void limit(std::vector<float>& samples, float peak);

private:
    static std::vector<float> renderSound(const nlohmann::json& recipe);
};

} // namespace bq
