/*
 * Turns an authored sound cue into a playing sound. JSON is read into an AudioData, which load
 * shares by path, and each Play takes a new controller from the pool, draws level and pitch, picks
 * a clip, then configures, places and starts the controller. GetClip leaves its choice in index,
 * and GetVol reads it from there, so the clip has to be chosen before its level is asked for.
 * Components that share a cue also share this state, so a play by one moves the rotation for the
 * others.
 */
#include "game/audio/AudioData.hpp"

#include <cmath>
#include <set>
#include <stdexcept>

#include "game/audio/AudioPoolManager.hpp"
#include "game/audio/AudioSourceController.hpp"
#include "game/audio/AudioUtilityFunctions.hpp"
#include "game/common/PrefsKeys.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/JsonFields.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneFile.hpp"

namespace bq {
namespace {

bool soundEffectsOff() {
    return Engine::current().prefs().getString(PrefsKeys::SFX_State, PrefsKeys::On) == PrefsKeys::Off;
}

// A uniform draw from the closed range [lo, hi].
float drawClosed(float lo, float hi) {
    // An empty or negative spread, or a NaN, returns lo without using the generator: Volume -6
    // with RandomVolume 0 stays at -6 dB.
    if (!(hi > lo)) return lo;
    // The distribution leaves out its upper bound, so the bound is moved one float past hi to let
    // hi itself be drawn.
    std::uniform_real_distribution<float> d(lo, std::nextafter(hi, hi + 1.0f));
    return d(AudioData::random());
}

} // namespace

// Clip picks, levels and pitches all come from this one sequence, so one draw more or fewer in a
// cue changes what later plays of other cues get.
std::mt19937& AudioData::random() {
    static std::mt19937 generator(20240611u);
    return generator;
}

Handle<AudioSourceController> AudioData::Play(Vec3 position) {
    // Leaving here creates no controller and moves neither the clip rotation nor the generator;
    // the caller gets an empty handle.
    if (soundEffectsOff()) return {};
    AudioSourceController& controller = AudioPoolManager::Instance().GetController();
    // Volume -6 and RandomVolume 6 draw between -6 and 0 dB, which is a gain between about 0.5 and
    // 1.
    const float level = AudioUtilityFunctions::dBToLinear(drawClosed(Volume, Volume + RandomVolume));
    // Has to come before GetVol, which looks up the level by the index chosen here.
    const AudioClip clip = GetClip();
    const float individual = AudioUtilityFunctions::dBToLinear(GetVol());
    // RandomPitch is the full width of the spread: with Pitch 1 and RandomPitch 2 the draw is -1
    // to 1, the sum 0 to 2 semitones and the factor 1 to about 1.12.
    const float pitch =
        AudioUtilityFunctions::SemitoneToPitch(drawClosed(-RandomPitch * 0.5f, RandomPitch * 0.5f) + Pitch);
    // False only for a cue without clips, as GetClip otherwise leaves a valid index. The
    // controller is then placed and started without settings from the cue.
    if (index < static_cast<int>(SoundAssetsList.size()))
        controller.SetSourceProperties(clip, individual, level, pitch, isLoop, SpacialBlend, maxDistance, reverbOff,
                                       levelCurve, reverbCurve, lowPassCurve, mixerGroup, pitchLerpSize);
    controller.SetPosition(position);
    controller.Play();
    return Handle<AudioSourceController>(controller);
}

Handle<AudioSourceController> AudioData::Play(Transform& parent) {
    if (soundEffectsOff()) return {};
    Handle<AudioSourceController> controller = Play(parent.position());
    // The handle is empty when sound effects are off. SetParent only records whom to follow, so
    // the position given to Play above holds until the controller's first lateUpdate.
    if (AudioSourceController* c = controller.get()) c->SetParent(parent);
    return controller;
}

// Writes the pick to index and previousClip in both modes; an empty list leaves both as they were.
AudioClip AudioData::GetClip() {
    const int count = static_cast<int>(SoundAssetsList.size());
    if (count == 0) {
        Log::warning("No Audio Clips on Sounds list");
        return {};
    }
    if (isRandom) {
        // One clip cannot differ from itself: it plays every time instead of redrawing forever.
        if (count == 1)
            index = 0;
        else {
            // Redraws until the pick differs from the last one: with three clips and clip 1 played
            // last, the result is 0 or 2. previousClip starts at 0, so the first draw picks one of
            // the other clips.
            std::uniform_int_distribution<int> d(0, count - 1);
            do
                index = d(random());
            while (index == previousClip);
        }
    } else {
        // In list order, i holds the next clip: three clips give 0, 1, 2, then 0 again. If the
        // list has become shorter than i, the rotation restarts at 0.
        index = i < count ? i : 0;
        i = index + 1 == count ? 0 : index + 1;
    }
    previousClip = index;
    return SoundAssetsList[index];
}

// 0 dB becomes a gain of 1, so a clip without an entry plays at the cue's own level.
float AudioData::GetVol() const { return index >= 0 && index < static_cast<int>(Lvl.size()) ? Lvl[index] : 0.0f; }

// Keys that are absent keep the defaults of the class. where becomes the cue's name and starts
// each error message made here.
std::shared_ptr<AudioData> AudioData::fromJson(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where + ": a sound cue is a JSON object");
    // "comment" is accepted but read by no branch below, so a cue file can carry notes.
    static const std::set<std::string> known = {
        "isRandom",     "isLoop",       "pitchLerpSize",   "reverbOff",  "Volume",      "Pitch",
        "SpacialBlend", "RandomVolume", "RandomPitch",     "levelCurve", "reverbCurve", "lowPassCurve",
        "mixerGroup",   "maxDistance",  "SoundAssetsList", "Lvl",        "comment"};
    auto cue = std::make_shared<AudioData>();
    cue->name = where;
    LoadContext ctx;
    ctx.file = where;
    for (const auto& [key, value] : j.items()) {
        // A misspelt key stops the load instead of silently leaving its field at the default.
        if (!known.contains(key)) throw std::runtime_error(where + ": unknown key \"" + key + "\"");
        try {
            if (key == "isRandom")
                bq::fromJson(value, cue->isRandom, ctx);
            else if (key == "isLoop")
                bq::fromJson(value, cue->isLoop, ctx);
            else if (key == "pitchLerpSize")
                bq::fromJson(value, cue->pitchLerpSize, ctx);
            else if (key == "reverbOff")
                bq::fromJson(value, cue->reverbOff, ctx);
            else if (key == "Volume")
                bq::fromJson(value, cue->Volume, ctx);
            else if (key == "Pitch")
                bq::fromJson(value, cue->Pitch, ctx);
            else if (key == "SpacialBlend")
                bq::fromJson(value, cue->SpacialBlend, ctx);
            else if (key == "RandomVolume")
                bq::fromJson(value, cue->RandomVolume, ctx);
            else if (key == "RandomPitch")
                bq::fromJson(value, cue->RandomPitch, ctx);
            else if (key == "levelCurve")
                bq::fromJson(value, cue->levelCurve, ctx);
            else if (key == "reverbCurve")
                bq::fromJson(value, cue->reverbCurve, ctx);
            else if (key == "lowPassCurve")
                bq::fromJson(value, cue->lowPassCurve, ctx);
            else if (key == "mixerGroup")
                bq::fromJson(value, cue->mixerGroup, ctx);
            else if (key == "maxDistance")
                bq::fromJson(value, cue->maxDistance, ctx);
            else if (key == "SoundAssetsList")
                bq::fromJson(value, cue->SoundAssetsList, ctx);
            else if (key == "Lvl")
                bq::fromJson(value, cue->Lvl, ctx);
        } catch (const FieldError& e) {
            // Adds the file and key to the field's own message, and turns it into the exception
            // type that load promises.
            throw std::runtime_error(where + ": " + key + ": " + e.what());
        }
    }
    return cue;
}

std::shared_ptr<AudioData> AudioData::load(const std::string& path) {
    // Holds path by reference, so it must run before load returns.
    auto make = [&path]() -> std::shared_ptr<AudioData> {
        nlohmann::json doc;
        const std::filesystem::path file = Engine::current().asset(path);
        try {
            doc = SceneFile::readJson(file);
        } catch (const SceneFileError& e) {
            throw std::runtime_error(e.what());
        }
        return fromJson(doc, file.string());
    };
    // The prefix keeps cue keys apart from plain paths. Without an audio system each call reads
    // the file again and returns a separate cue with its own rotation.
    if (AudioSystem* audio = AudioSystem::current())
        return audio->sharedAsset<AudioData>("cue:" + path, std::function<std::shared_ptr<AudioData>()>(make));
    return make();
}

// A path yields the shared cue, while an inline object builds a new one with its own rotation.
// When reading fails, out keeps its earlier value.
void fromJson(const nlohmann::json& j, std::shared_ptr<AudioData>& out, LoadContext& ctx) {
    try {
        if (j.is_null())
            out.reset();
        else if (j.is_string())
            out = AudioData::load(j.get<std::string>());
        else if (j.is_object())
            out = AudioData::fromJson(j, ctx.file + " (inline cue)");
        else
            throw FieldError("expected a sound cue path or object, got " + j.dump());
    } catch (const FieldError&) {
        // Passed on unchanged, so that a value of the wrong type is not reported as a missing
        // asset by the handler below.
        throw;
    } catch (const std::exception& e) {
        throw MissingAsset(std::string(e.what()) + "; the cue stays silent");
    }
}

} // namespace bq
