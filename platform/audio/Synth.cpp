/*
 * Turns JSON recipes into mono sample buffers. render() hands songs to the sequencer and
 * everything else to renderSound(), which parses one or more voices and mixes them. Both routes
 * meet in addVoice(), which computes envelope, pitch, waveform, filter and tremolo sample by
 * sample and adds the result to a shared buffer. Numbers are range-checked in parameter() while
 * parsing, and the synthesis loop relies on those ranges for its divisions. Noise is seeded from
 * the recipe, so the same recipe gives the same samples.
 */
#include "platform/audio/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/Sequencer.hpp"

namespace bq {
namespace {

using json = nlohmann::json;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

constexpr float kMaxHz = 22050, kMaxSeconds = 10, kMaxSlide = 60;
// The error text in parseVoice spells this number out, so the two must change together.
constexpr std::size_t kMaxHarmonics = 32;

// A missing key takes the fallback, but a key of the wrong type is an error, so a mistyped recipe
// does not quietly play with defaults.
std::string text(const json& j, const char* key, const char* fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_string()) throw RecipeError(where + "." + key + ": expected a string, got " + j[key].dump());
    return j[key].get<std::string>();
}

// 20 dB is a factor of 10, 0 dB is 1 and -20 dB is 0.1.
float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// Removes the step discontinuity of naive saw and square waves (fewer harsh aliases).
float polyBlep(float t, float dt) {
    // Here t is the phase in [0, 1) and dt the phase step per sample, so only samples within one
    // step of the wrap are changed. At t = 0 the result is -1; the saw subtracts it from its own
    // -1 and lands on 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A second-order filter in transposed direct form II. The state in z1 and z2 is separate from the
// coefficients, so set() can be called in mid-sound to sweep the cutoff without resetting the
// signal.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
    void set(SynthVoice::Filter type, float cutoff, float q) {
        // Keeps the cutoff below half the sample rate, where the formulas stop making sense; the
        // floor on q below prevents a division by zero.
        cutoff = std::clamp(cutoff, 20.0f, Synth::kSampleRate * 0.45f);
        const float w = kTwoPi * cutoff / Synth::kSampleRate;
        const float cw = std::cos(w), alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
        const float a0 = 1 + alpha;
        switch (type) {
        case SynthVoice::Filter::LowPass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            break;
        case SynthVoice::Filter::HighPass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            break;
        case SynthVoice::Filter::BandPass:
            // This form has a gain of 1 at the centre frequency whatever q is, so a narrower band
            // does not get louder.
            b0 = alpha, b1 = 0, b2 = -alpha;
            break;
        case SynthVoice::Filter::None:
            b0 = a0, b1 = 0, b2 = 0;
            break;
        }
        // The formulas above leave a0 in place; dividing it out here lets process() work without
        // it.
        b0 /= a0, b1 /= a0, b2 /= a0;
        a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
    }
    float process(float x) {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

} // namespace

// Counts semitones from C, with A4 as note 69 at 440 Hz. "Bb4" gives 11 - 1 = 10, then (4 + 1) x
// 12 + 10 = 70, about 466.2 Hz. Accidentals may cross the octave: "Cb4" is 59, the same pitch as
// "B3".
float Synth::noteFrequency(const std::string& note) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (note.size() < 2) throw RecipeError("bad note \"" + note + "\"");
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') throw RecipeError("bad note \"" + note + "\"");
    int semi = kSemitone[letter - 'A'];
    std::size_t i = 1;
    // Only a lower-case b after the letter is a flat; the first character is always the note name,
    // so "b4" is B4 and "bb4" is B flat.
    if (note[i] == '#')
        ++semi, ++i;
    else if (note[i] == 'b')
        --semi, ++i;
    if (i >= note.size()) throw RecipeError("note \"" + note + "\" has no octave");
    int octave = 0;
    try {
        std::size_t used = 0;
        octave = std::stoi(note.substr(i), &used);
        // stoi stops quietly at the first character that is not a digit, so the count it used is
        // compared to reject endings such as "C4x".
        if (used != note.size() - i) throw RecipeError("");
    } catch (const std::exception&) {
        throw RecipeError("note \"" + note + "\" has a bad octave");
    }
    const int midi = (octave + 1) * 12 + semi;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Fills a voice from JSON, starting from the defaults in SynthVoice and overriding only what the
// recipe names. The path in where is extended for nested objects so that an error points at the
// exact field.
SynthVoice Synth::parseVoice(const json& j, const std::string& where) {
    if (!j.is_object()) throw RecipeError(where + ": a voice is an object");
    SynthVoice v;
    const std::string wave = text(j, "wave", "sine", where);
    if (wave == "sine")
        v.wave = SynthVoice::Wave::Sine;
    else if (wave == "triangle")
        v.wave = SynthVoice::Wave::Triangle;
    else if (wave == "square")
        v.wave = SynthVoice::Wave::Square;
    else if (wave == "pulse")
        v.wave = SynthVoice::Wave::Pulse;
    else if (wave == "saw")
        v.wave = SynthVoice::Wave::Saw;
    else if (wave == "noise")
        v.wave = SynthVoice::Wave::Noise;
    else
        throw RecipeError(where + ".wave: unknown waveform \"" + wave + "\"");
    if (j.contains("note")) v.freq = noteFrequency(text(j, "note", "", where));
    // The note becomes the fallback here, so an explicit "freq" wins when both are given; the end
    // pitch works the same way.
    v.freq = parameter(j, "freq", v.freq, where, 0, kMaxHz);
    if (j.contains("noteEnd")) v.freqEnd = noteFrequency(text(j, "noteEnd", "", where));
    v.freqEnd = parameter(j, "freqEnd", v.freqEnd, where, 0, kMaxHz);
    v.slideTime = parameter(j, "slideTime", 0, where, 0, kMaxSlide);
    // Values from 0 to 1 are accepted but pulled in to 0.05..0.95, because a pulse with duty 0 or
    // 1 would be a constant level with no tone.
    v.duty = std::clamp(parameter(j, "duty", 0.5f, where, 0, 1), 0.05f, 0.95f);
    if (j.contains("harmonics")) {
        const json& hs = j["harmonics"];
        if (!hs.is_array() || hs.size() > kMaxHarmonics)
            throw RecipeError(where + ".harmonics: expected an array of at most 32 amplitudes");
        for (const json& h : hs) {
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // rejected too.
            if (!h.is_number() || !(h.get<double>() >= 0 && h.get<double>() <= 10))
                throw RecipeError(where + ".harmonics: " + h.dump() + " is not an amplitude from 0 to 10");
            v.harmonics.push_back(h.get<float>());
        }
    }
    if (j.contains("vibrato")) {
        const json& vib = j["vibrato"];
        v.vibratoRate = parameter(vib, "rate", 5, where + ".vibrato", 0, 100);
        v.vibratoDepth = parameter(vib, "depth", 0.2f, where + ".vibrato", 0, 24);
        v.vibratoDelay = parameter(vib, "delay", 0, where + ".vibrato", 0, kMaxSlide);
    }
    if (j.contains("tremolo")) {
        v.tremoloRate = parameter(j["tremolo"], "rate", 5, where + ".tremolo", 0, 100);
        v.tremoloDepth = parameter(j["tremolo"], "depth", 0.3f, where + ".tremolo", 0, 1);
    }
    v.attack = parameter(j, "attack", v.attack, where, 0, kMaxSeconds);
    v.decay = parameter(j, "decay", v.decay, where, 0, kMaxSeconds);
    v.sustain = parameter(j, "sustain", v.sustain, where, 0, 1);
    v.hold = parameter(j, "hold", v.hold, where, 0, kMaxSeconds);
    // The lower bound is above zero because addVoice divides by the release time.
    v.release = parameter(j, "release", v.release, where, 0.001f, kMaxSeconds);
    v.delay = parameter(j, "delay", 0, where, 0, kMaxSeconds);
    v.gain = dbToGain(parameter(j, "gain", 0, where, -80, 24));
    if (j.contains("filter")) {
        const json& f = j["filter"];
        const std::string type = text(f, "type", "lowpass", where + ".filter");
        if (type == "lowpass")
            v.filter = SynthVoice::Filter::LowPass;
        else if (type == "highpass")
            v.filter = SynthVoice::Filter::HighPass;
        else if (type == "bandpass")
            v.filter = SynthVoice::Filter::BandPass;
        else
            throw RecipeError(where + ".filter.type: unknown filter \"" + type + "\"");
        v.cutoff = parameter(f, "cutoff", 2000, where + ".filter", 10, kMaxHz);
        // 0 means no sweep. The sweep divides by the start cutoff, which is why that one has a
        // minimum of 10.
        v.cutoffEnd = parameter(f, "cutoffEnd", 0, where + ".filter", 0, kMaxHz);
        v.q = parameter(f, "q", 0.7071f, where + ".filter", 0.05f, 50);
    }
    // The upper limit is 2^24, up to which a float holds every integer exactly; parameter()
    // returns a float, so larger seeds could merge.
    v.seed = static_cast<std::uint32_t>(parameter(j, "seed", 1, where, 0, 16777216));
    return v;
}

// Adds one voice to out without clearing it, so callers can stack notes. The gate is the time in
// seconds before the release begins; start and the voice's own delay shift where it lands. With
// wrap, samples past the end continue from the beginning; without it, they are dropped.
void Synth::addVoice(const SynthVoice& v, float freq, float gate, float gain, std::vector<float>& out,
                     std::size_t start, bool wrap) {
    const float sr = static_cast<float>(kSampleRate);
    const float releaseStart = std::max(gate, 0.0f);
    const float total = releaseStart + v.release;
    const std::size_t n = static_cast<std::size_t>(total * sr);
    const std::size_t first = start + static_cast<std::size_t>(v.delay * sr);
    // Besides saving work, this protects the modulo by out.size() further down.
    if (out.empty()) return;
    // Without a slide time, the slide stretches over the whole voice, release included.
    const float slide = v.slideTime > 0 ? v.slideTime : total;
    const float ratio = v.freqEnd > 0 ? v.freqEnd / v.freq : 1.0f; // a slide keeps its interval when transposed

    Biquad filter;
    if (v.filter != SynthVoice::Filter::None) filter.set(v.filter, v.cutoff, v.q);
    std::uint32_t noise = v.seed * 2654435761u + 12345u;
    float phase = 0;
    // level follows the envelope while the gate is open, and releaseFrom is -1 until the release
    // begins. A gate that closes during the attack therefore fades from the level reached, without
    // a jump. A gate of 0 leaves both at 0 and the voice silent.
    float level = 0, releaseFrom = -1;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / sr;
        // Envelope: attack, decay to sustain, hold until the gate closes, then release.
        float env;
        if (t < releaseStart) {
            // A zero attack or decay never enters its branch, so neither division can be by zero.
            if (t < v.attack)
                env = t / v.attack;
            else if (t < v.attack + v.decay) {
                const float d = (t - v.attack) / v.decay;
                // A curved fall, quick at first. With sustain 0.5, halfway through the decay it
                // gives 1 - 0.5 x (1 - 0.25) = 0.625.
                env = 1.0f - (1.0f - v.sustain) * (1.0f - (1.0f - d) * (1.0f - d));
            } else
                env = v.sustain;
            level = env;
        } else {
            if (releaseFrom < 0) releaseFrom = level;
            // Runs from 1 down towards 0 and is squared below, so the fade flattens out as it
            // reaches silence.
            const float r = 1.0f - (t - releaseStart) / v.release;
            env = releaseFrom * r * r;
        }
        // Pitch: exponential slide, then vibrato in semitones.
        float f = freq;
        // Equal times cover equal intervals: sliding down one octave (ratio 0.5), the factor
        // halfway is about 0.707, half an octave. After the slide time the end pitch is held.
        if (ratio != 1.0f) f *= std::pow(ratio, std::min(t / slide, 1.0f));
        if (v.vibratoDepth > 0 && t >= v.vibratoDelay)
            f *= std::pow(2.0f, v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * (t - v.vibratoDelay)) / 12.0f);
        // Caps the step at half a cycle per sample, the highest frequency the sample rate can
        // carry.
        const float dt = std::min(f / sr, 0.5f);
        phase += dt;
        // Wrapping each cycle keeps the phase small, so float precision does not fade in long
        // sounds.
        if (phase >= 1.0f) phase -= std::floor(phase);

        float s = 0;
        switch (v.wave) {
        case SynthVoice::Wave::Sine:
            // Harmonics apply to the sine wave only; entry 0 is the fundamental. Partials at or
            // above 0.45 of the sample rate are left out because they would fold back as false
            // tones, and the test uses the current pitch, so a slide can drop or restore them.
            if (v.harmonics.empty())
                s = std::sin(kTwoPi * phase);
            else
                for (std::size_t h = 0; h < v.harmonics.size(); ++h)
                    if (f * static_cast<float>(h + 1) < sr * 0.45f)
                        s += v.harmonics[h] * std::sin(kTwoPi * phase * static_cast<float>(h + 1));
            break;
        case SynthVoice::Wave::Triangle:
            s = 4.0f * std::abs(phase - 0.5f) - 1.0f;
            break;
        case SynthVoice::Wave::Saw:
            s = 2.0f * phase - 1.0f - polyBlep(phase, dt);
            break;
        case SynthVoice::Wave::Square:
        case SynthVoice::Wave::Pulse: {
            // The rising edge is at phase 0 and the falling edge at duty, and each needs its own
            // correction. p2 is the phase measured from the falling edge: with duty 0.25 and phase
            // 0.25 it is 1.0, which wraps to 0.
            const float duty = v.wave == SynthVoice::Wave::Square ? 0.5f : v.duty;
            s = phase < duty ? 1.0f : -1.0f;
            s += polyBlep(phase, dt);
            float p2 = phase + 1.0f - duty;
            if (p2 >= 1.0f) p2 -= 1.0f;
            s -= polyBlep(p2, dt);
            break;
        }
        case SynthVoice::Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            // Takes the top 24 bits, which a float holds exactly, and maps 0..2^24 - 1 to the
            // range from -1 up to just below 1.
            s = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
            break;
        }
        if (v.filter != SynthVoice::Filter::None) {
            // Recomputing the coefficients every 32 samples keeps the trigonometry cheap. The
            // sweep is geometric: from 200 to 3200 Hz it passes 800 Hz halfway through.
            if (v.cutoffEnd > 0 && (i & 31) == 0)
                filter.set(v.filter, v.cutoff * std::pow(v.cutoffEnd / v.cutoff, std::min(t / total, 1.0f)), v.q);
            s = filter.process(s);
        }
        // Only ever turns the sound down: with depth 0.3 the factor swings between 0.7 and 1.
        if (v.tremoloDepth > 0) s *= 1.0f - v.tremoloDepth * 0.5f * (1.0f + std::sin(kTwoPi * v.tremoloRate * t));

        std::size_t at = first + i;
        // Positions only grow, so without wrap the first one past the end finishes the voice. The
        // modulo also covers a voice longer than the whole buffer, which then goes round more than
        // once.
        if (at >= out.size()) {
            if (!wrap) break;
            at %= out.size();
        }
        out[at] += s * env * v.gain * gain;
    }
}

// Scales the whole buffer by one factor, which keeps the waveform's shape where clipping would
// distort it. Quieter buffers are left untouched, never raised.
void Synth::limit(std::vector<float>& samples, float peak) {
    float top = 0;
    for (float s : samples)
        top = std::max(top, std::abs(s));
    if (top > peak)
        for (float& s : samples)
            s *= peak / top;
}

// Reads an optional number. The fallback is returned without a range check, so callers must pass
// one that is valid.
float Synth::parameter(const json& j, const char* key, float fallback, const std::string& where, float lo, float hi) {
    if (!j.is_object()) throw RecipeError(where + ": expected an object, got " + j.dump());
    if (!j.contains(key)) return fallback;
    const json& v = j[key];
    if (!v.is_number()) throw RecipeError(where + "." + key + ": expected a number, got " + v.dump());
    const double d = v.get<double>();
    // The negated form also refuses NaN.
    if (!(d >= lo && d <= hi))
        throw RecipeError(where + "." + key + ": " + v.dump() + " is outside " + json(lo).dump() + " to " +
                          json(hi).dump());
    return static_cast<float>(d);
}

std::vector<float> Synth::render(const json& recipe) {
    if (!recipe.is_object()) throw RecipeError("a recipe is a JSON object");
    if (recipe.value("type", "sound") == "song") return Sequencer::render(recipe);
    return renderSound(recipe);
}

std::vector<float> Synth::renderSound(const json& recipe) {
    std::vector<SynthVoice> voices;
    if (recipe.contains("layers")) {
        if (!recipe["layers"].is_array() || recipe["layers"].empty() || recipe["layers"].size() > 16)
            throw RecipeError("layers: expected an array of 1 to 16 voices");
        for (std::size_t i = 0; i < recipe["layers"].size(); ++i)
            voices.push_back(parseVoice(recipe["layers"][i], "layers[" + std::to_string(i) + "]"));
    } else {
        voices.push_back(parseVoice(recipe, "recipe"));
    }
    const bool loop = recipe.value("loop", false);
    // 0, the default, means as long as the longest voice. An explicit length can cut voices short
    // or leave silence after them.
    float length = parameter(recipe, "length", 0, "recipe", 0, 120);
    if (length <= 0)
        for (const SynthVoice& v : voices)
            length = std::max(length, v.length());
    if (length <= 0 || length > 120) throw RecipeError("length: a sound lasts more than 0 and at most 120 s");
    const std::size_t n = static_cast<std::size_t>(length * kSampleRate);
    // A loop renders a little longer and folds that tail back over its head.
    const std::size_t fade = loop ? std::min<std::size_t>(n / 4, kSampleRate / 20) : 0;
    // Voices are mixed without wrapping, so whatever runs past the extra fade samples is cut.
    std::vector<float> out(n + fade, 0.0f);
    for (const SynthVoice& v : voices)
        addVoice(v, v.freq, v.attack + v.decay + v.hold, 1.0f, out, 0, false);
    if (loop) {
        for (std::size_t i = 0; i < fade; ++i) {
            const float w = static_cast<float>(i) / static_cast<float>(fade);
            // At i = 0 the head is exactly out[n], the sample that follows out[n - 1], so jumping
            // from the end to the start is continuous. The weight then moves back to the original
            // head.
            out[i] = out[i] * w + out[n + i] * (1.0f - w);
        }
        // Drops the folded tail so that the loop has exactly the requested length.
        out.resize(n);
    }
    const float gain = dbToGain(parameter(recipe, "gain", 0, "recipe", -80, 24));
    for (float& s : out)
        s *= gain;
    // Comes last because the gain above may raise the peak; it leaves a little room below full
    // scale.
    limit(out, 0.98f);
    return out;
}

} // namespace bq
