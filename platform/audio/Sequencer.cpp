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
    enum class Kind { Rest, Hold, Notes } kind = Kind::Rest;
    std::vector<float> freqs; // 0 means the instrument's own pitch
};

std::vector<Step> parseSteps(const std::string& text, const std::string& where) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token == "|") continue;
        Step s;
        if (token == ".")
            s.kind = Step::Kind::Rest;
        else if (token == "-")
            s.kind = Step::Kind::Hold;
        else {
            s.kind = Step::Kind::Notes;
            std::size_t from = 0;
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

std::vector<float> Sequencer::render(const json& song) {
    const float bpm = song.value("bpm", 100.0f);
    const int stepsPerBeat = song.value("stepsPerBeat", 4);
    if (bpm <= 0 || bpm > 400 || stepsPerBeat <= 0) throw RecipeError("song: bpm in (0, 400] and stepsPerBeat > 0");
    const double stepSeconds = 60.0 / bpm / stepsPerBeat;
    const bool loop = song.value("loop", false);

    std::map<std::string, SynthVoice> instruments;
    if (!song.contains("instruments") || !song["instruments"].is_object())
        throw RecipeError("song: \"instruments\" must be an object");
    for (const auto& [name, voice] : song["instruments"].items())
        instruments[name] = Synth::parseVoice(voice, "instruments." + name);

    if (!song.contains("tracks") || !song["tracks"].is_array()) throw RecipeError("song: \"tracks\" must be an array");
    struct Track {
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
        Track tr{&it->second,
                 std::pow(10.0f, t.value("gain", 0.0f) / 20.0f),
                 std::pow(2.0f, t.value("transpose", 0.0f) / 12.0f),
                 {}};
        const int repeat = std::max(1, t.value("repeat", 1));
        for (int r = 0; r < repeat; ++r)
            tr.steps.insert(tr.steps.end(), once.begin(), once.end());
        longest = std::max(longest, tr.steps.size());
        tracks.push_back(std::move(tr));
    }
    if (longest == 0) throw RecipeError("song: no steps");

    const std::size_t loopSamples = static_cast<std::size_t>(std::llround(longest * stepSeconds * Synth::kSampleRate));
    // A stinger keeps its last notes' release; a loop folds it into its head instead.
    float tail = 0;
    for (const auto& [name, v] : instruments)
        tail = std::max(tail, v.release + v.delay);
    std::vector<float> out(loop ? loopSamples : loopSamples + static_cast<std::size_t>(tail * Synth::kSampleRate) + 1,
                           0.0f);
    for (const Track& tr : tracks) {
        for (std::size_t s = 0; s < tr.steps.size(); ++s) {
            const Step& step = tr.steps[s];
            if (step.kind != Step::Kind::Notes) continue;
            std::size_t held = 1;
            while (s + held < tr.steps.size() && tr.steps[s + held].kind == Step::Kind::Hold)
                ++held;
            const float gate = static_cast<float>(held * stepSeconds) - tr.voice->release * 0.25f;
            const std::size_t start = static_cast<std::size_t>(std::llround(s * stepSeconds * Synth::kSampleRate));
            for (float f : step.freqs)
                Synth::addVoice(*tr.voice, (f > 0 ? f : tr.voice->freq) * tr.transpose, std::max(gate, 0.01f), tr.gain,
                                out, start, loop);
        }
    }
    // Songs are written by ear at any level; they all leave at one peak, then take their own gain.
    float peak = 0;
    for (float s : out)
        peak = std::max(peak, std::abs(s));
    const float gain =
        (peak > 0 ? 0.8f / peak : 1.0f) * std::pow(10.0f, std::min(song.value("gain", 0.0f), 0.0f) / 20.0f);
    for (float& s : out)
        s *= gain;
    return out;
}

} // namespace bq
