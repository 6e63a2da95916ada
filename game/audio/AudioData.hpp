#pragma once
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/Curve.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

class AudioSourceController;
class Transform;
struct LoadContext;

/// A sound cue: an authored data asset (`assets/audio/cues/*.json`, keys named as the fields)
/// with its clips, the level of each clip and the playback settings. Loaded once per run and
/// shared, so every component that plays one cue shares its clip rotation.
class AudioData {
public:
    bool isRandom = false;
    bool isLoop = false;
    bool pitchLerpSize = false; // the computed pitch is not applied: the source keeps pitch 1
    bool reverbOff = false;
    float Volume = 0;       // dB
    float Pitch = 0;        // semitones
    float SpacialBlend = 1; // 0 flat .. 1 positional
    float RandomVolume = 0; // dB, added above Volume
    float RandomPitch = 0;  // semitones, centred on Pitch
    Curve levelCurve;       // gain over distance / maxDistance
    Curve reverbCurve;
    Curve lowPassCurve; // cutoff (Hz) over distance / maxDistance
    AudioMixerGroup mixerGroup;
    float maxDistance = 10; // world units
    std::vector<AudioClip> SoundAssetsList;
    std::vector<float> Lvl; // dB, entry k for clip k

    /// Plays at the parent's position now and follows it from the controller's first step.
    Handle<AudioSourceController> Play(Transform& parent);
    /// Plays at a fixed world position. None when sound effects are off.
    Handle<AudioSourceController> Play(Vec3 position);
    /// Advances the clip choice; none (with a warning) when the cue has no clips.
    AudioClip GetClip();
    /// dB level of the clip chosen last: `Lvl[index]`, or 0 without an entry.
    [[nodiscard]] float GetVol() const;

    /// The cue of a file under assets (`"audio/cues/launch.json"`), shared for the rest of the run.
    /// Throws `std::runtime_error` naming the file and the place.
    [[nodiscard]] static std::shared_ptr<AudioData> load(const std::string& path);
    [[nodiscard]] static std::shared_ptr<AudioData> fromJson(const nlohmann::json& j, const std::string& where);

    /// The draws of every cue come from this generator; seeded so that runs repeat.
    static std::mt19937& random();

    // Run-time state, read by tests and reports.
    [[nodiscard]] int previousClipIndex() const { return previousClip; }
    [[nodiscard]] int chosenIndex() const { return index; }
    std::string name;

private:
    int previousClip = 0;
    int i = 0;
    int index = 0;
};

/// An authored cue field: a path under assets (`"audio/cues/launch.json"`), an inline cue
/// object, or null for none.
void fromJson(const nlohmann::json& j, std::shared_ptr<AudioData>& out, LoadContext& ctx);

} // namespace bq
