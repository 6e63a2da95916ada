/*
 * Renders a song described in JSON to a buffer of mono samples. Instruments are parsed first, then
 * each track's step text becomes a list of rests, holds and notes, repeated as asked. Once the
 * length and the total voice time pass their limits, each note is mixed into one shared buffer
 * through `Synth::addVoice`, and the result is scaled to a common peak. Mistakes in the song found
 * here are thrown as `RecipeError`, with the track named where one is at fault.
 */
#include "platform/audio/Sequencer.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/audio/Synth.hpp"

namespace bq {
namespace {

using json = nlohmann::json;

struct Step {
    // A hold lengthens the notes before it. After a rest, or at the start of a track, it has
    // nothing to lengthen and is silent.
    enum class Kind { Rest, Hold, Notes } kind = Kind::Rest;
    std::vector<float> freqs; // 0 means the instrument's own pitch
};

// Splits on white space: "." is a rest, "-" a hold, and other tokens are one or more notes joined
// by "+". `where` prefixes error messages.
std::vector<Step> parseSteps(const std::string& text, const std::string& where) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        // Bar lines are for the reader: they take no time and do not count in the step numbers of
        // errors.
        if (token == "|") continue;
        Step s;
        if (token == ".")
            s.kind = Step::Kind::Rest;
        else if (token == "-")
            s.kind = Step::Kind::Hold;
        else {
            s.kind = Step::Kind::Notes;
            std::size_t from = 0;
            // For "x+x", `plus` is 1, the first note is "x", and `from` becomes 2 for the second.
            // The `<=` makes a trailing "+" yield an empty note name for `noteFrequency` instead
            // of dropping it unnoticed.
            while (from <= token.size()) {
                const std::size_t plus = token.find('+', from);
                const std::string note =
                    token.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                if (note == "x")
                    s.freqs.push_back(0.0f);
                else {
                    try {
                        s.freqs.push_back(Synth::noteFrequency(note));
                    } catch (const RecipeError& e) {
                        // The current step is not pushed yet, so the size is its index, counted
                        // from 0.
                        throw RecipeError(where + ": step " + std::to_string(steps.size()) + ": " + e.what());
                    }
                }
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        steps.push_back(std::move(s));
    }
    return steps;
}

} // namespace

// A song of ten minutes is far past any loop or stinger; the longest shipped song's notes add up to
// about 140 s of voices, and ten minutes of them still render in a few seconds.
constexpr double kMaxSongSeconds = 600, kMaxVoiceSeconds = 600;

// The limits are checked before the output buffer is allocated and before a note is rendered, so
// an oversized song fails early.
std::vector<float> Sequencer::render(const json& song) {
    const float bpm = Synth::parameter(song, "bpm", 100, "song", 20, 400);
    const int stepsPerBeat = static_cast<int>(Synth::parameter(song, "stepsPerBeat", 4, "song", 1, 16));
    // Example: 100 bpm with 4 steps per beat gives 60 / 100 / 4 = 0.15 s per step.
    const double stepSeconds = 60.0 / bpm / stepsPerBeat;
    const bool loop = song.value("loop", false);

    std::map<std::string, SynthVoice> instruments;
    if (!song.contains("instruments") || !song["instruments"].is_object())
        throw RecipeError("song: \"instruments\" must be an object");
    for (const auto& [name, voice] : song["instruments"].items())
        instruments[name] = Synth::parseVoice(voice, "instruments." + name);

    if (!song.contains("tracks") || !song["tracks"].is_array()) throw RecipeError("song: \"tracks\" must be an array");
    struct Track {
        // Points into `instruments`, which must not change from here on; map entries keep their
        // address.
        const SynthVoice* voice;
        float gain;
        float transpose;
        std::vector<Step> steps;
    };
    std::vector<Track> tracks;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < song["tracks"].size(); ++i) {
        const json& t = song["tracks"][i];
        const std::string where = "tracks[" + std::to_string(i) + "]";
        const std::string inst = t.value("instrument", "");
        auto it = instruments.find(inst);
        if (it == instruments.end()) throw RecipeError(where + ": no instrument \"" + inst + "\"");
        std::string text;
        if (t.contains("steps") && t["steps"].is_string())
            text = t["steps"].get<std::string>();
        else if (t.contains("steps") && t["steps"].is_array())
            for (const auto& line : t["steps"])
                text += line.get<std::string>() + " ";
        else
            throw RecipeError(where + ": \"steps\" must be a string or an array of strings");
        std::vector<Step> once = parseSteps(text, where);
        // Gain is in decibels and transpose in semitones, both turned into factors: -20 dB is 0.1,
        // and 12 semitones double the frequency.
        Track tr{&it->second,
                 std::pow(10.0f, Synth::parameter(t, "gain", 0, where, -80, 24) / 20.0f),
                 std::pow(2.0f, Synth::parameter(t, "transpose", 0, where, -48, 48) / 12.0f),
                 {}};
        const int repeat = static_cast<int>(Synth::parameter(t, "repeat", 1, where, 1, 256));
        // Tested before the steps are copied: 64 steps x 256 repeats x 0.15 s is about 2458 s and
        // is refused.
        if (static_cast<double>(once.size()) * repeat * stepSeconds > kMaxSongSeconds)
            throw RecipeError(where + ": its steps last more than " +
                              std::to_string(static_cast<int>(kMaxSongSeconds)) + " s");
        for (int r = 0; r < repeat; ++r)
            tr.steps.insert(tr.steps.end(), once.begin(), once.end());
        // The longest track sets the song's length; shorter ones are not repeated to fill it and
        // fall silent.
        longest = std::max(longest, tr.steps.size());
        tracks.push_back(std::move(tr));
    }
    if (longest == 0) throw RecipeError("song: no steps");
    // Each note renders its own voice: many long notes cost as much as hours of sound.
    double voiceSeconds = 0;
    for (const Track& tr : tracks)
        for (std::size_t s = 0; s < tr.steps.size(); ++s) {
            if (tr.steps[s].kind != Step::Kind::Notes) continue;
            std::size_t held = 1;
            while (s + held < tr.steps.size() && tr.steps[s + held].kind == Step::Kind::Hold)
                ++held;
            // Example: a chord of 3 notes held for 4 steps of 0.15 s, with 0.5 s release and no
            // delay, costs 3 x (0.6 + 0.5) = 3.3 s.
            voiceSeconds += static_cast<double>(tr.steps[s].freqs.size()) *
                            (static_cast<double>(held) * stepSeconds + tr.voice->release + tr.voice->delay);
        }
    if (voiceSeconds > kMaxVoiceSeconds)
        throw RecipeError("song: its notes together ask for more than ten minutes of voices");

    // Rounded once from the whole length, so rounding errors of single steps do not add up.
    const std::size_t loopSamples = static_cast<std::size_t>(std::llround(longest * stepSeconds * Synth::kSampleRate));
    // A stinger keeps its last notes' release; a loop folds it into its head instead.
    float tail = 0;
    for (const auto& [name, v] : instruments)
        tail = std::max(tail, v.release + v.delay);
    // A loop must be exactly its steps long to repeat in time. Otherwise the longest release plus
    // delay of the instruments is added, and one sample for the fraction the cast drops.
    std::vector<float> out(loop ? loopSamples : loopSamples + static_cast<std::size_t>(tail * Synth::kSampleRate) + 1,
                           0.0f);
    for (const Track& tr : tracks) {
        for (std::size_t s = 0; s < tr.steps.size(); ++s) {
            const Step& step = tr.steps[s];
            if (step.kind != Step::Kind::Notes) continue;
            std::size_t held = 1;
            while (s + held < tr.steps.size() && tr.steps[s + held].kind == Step::Kind::Hold)
                ++held;
            // The note is let go a quarter of its release early: 0.6 s held with 0.4 s release
            // gives a gate of 0.5 s. A long release on a short step can make this negative, hence
            // the floor of 0.01 s below.
            const float gate = static_cast<float>(held * stepSeconds) - tr.voice->release * 0.25f;
            // Computed from the step index each time, not by adding up step lengths, so tracks
            // stay aligned.
            const std::size_t start = static_cast<std::size_t>(std::llround(s * stepSeconds * Synth::kSampleRate));
            // Each note of a chord is a voice of its own. A frequency of 0, from "x", takes the
            // instrument's pitch, and transpose applies to either.
            for (float f : step.freqs)
                Synth::addVoice(*tr.voice, (f > 0 ? f : tr.voice->freq) * tr.transpose, std::max(gate, 0.01f), tr.gain,
                                out, start, loop);
        }
    }
    // Songs are written by ear at any level; they all leave at one peak, then take their own gain.
    float peak = 0;
    for (float s : out)
        peak = std::max(peak, std::abs(s));
    // A peak of 0.4 is doubled to 0.8; a song of rests has peak 0 and skips the division. The
    // song's own gain can lower the level but not raise it, since values above 0 dB count as 0.
    const float gain = (peak > 0 ? 0.8f / peak : 1.0f) *
                       std::pow(10.0f, std::min(Synth::parameter(song, "gain", 0, "song", -80, 24), 0.0f) / 20.0f);
    for (float& s : out)
        s *= gain;
    return out;
}

} // namespace bq
