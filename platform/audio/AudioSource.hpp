#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/Curve.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

class AudioSystem;

enum class AudioRolloffMode { Logarithmic, Linear, Custom };
void fromJson(const nlohmann::json& j, AudioRolloffMode& out, LoadContext& ctx);

/// A sound in the world at its scene object's position. The audio step (after `lateUpdate`)
/// computes its gain each frame from the listener distance and the mixer; OpenAL's own
/// distance model is off.
///
/// - Gain = `volume` x distance gain x the mixer group's level. Distance gain blends from 1
///   (`spatialBlend` 0, a flat sound) to the roll-off (`spatialBlend` 1): `Custom` evaluates
///   `rolloffCurve` at distance / `maxDistance` (a curve without keys means no roll-off),
///   `Linear` falls from 1 at `minDistance` to 0 at `maxDistance`, `Logarithmic` is
///   `minDistance` / distance.
/// - Pitch = `pitch` x the group's pitch, clamped to [`kMinPitch`, `kMaxPitch`].
/// - A disabled source (or one on an inactive object) is silent, even when asked to play;
///   disabling a playing source stops it. `playOnAwake` plays whenever it becomes live.
/// - With no free voice (or no audio device) a source still plays, silently, on the clock, and
///   stops when its clip has played, so callers never branch on audio.
/// - There are no reverb zones: `bypassReverbZones` and `reverbZoneMixCurve` are kept for the
///   cues that author them and do nothing.
class AudioSource : public Component {
public:
    /// Zero would freeze a sound forever (it would never end); OpenAL Soft caps its resampler.
    static constexpr float kMinPitch = 1.0f / 64.0f;
    static constexpr float kMaxPitch = 10.0f;

    AudioClip clip;
    float volume = 1; // linear, 0..1
    float pitch = 1;  // factor
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float spatialBlend = 0;                   // 0 flat, 1 fully positional
    float minDistance = 1, maxDistance = 500; // world units
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    Curve rolloffCurve;       // gain over distance / maxDistance
    Curve reverbZoneMixCurve; // kept; no reverb zones
    bool bypassReverbZones = false;
    float dopplerLevel = 1; // kept; sources carry no velocity, so there is no Doppler shift
    AudioMixerGroup outputAudioMixerGroup;

    AudioSource();
    ~AudioSource() override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `oneShot` once on top of whatever plays, with this source's settings.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    [[nodiscard]] bool isPlaying() const;
    /// Seconds into the clip of the main sound.
    [[nodiscard]] float time() const;

    // Lifecycle.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    /// The gain and pitch the last audio step gave (after distance and mixer), for tests and reports.
    [[nodiscard]] float effectiveGain() const { return lastGain_; }
    [[nodiscard]] float effectivePitch() const { return lastPitch_; }
    /// The distance gain alone at `distance` world units from the listener.
    [[nodiscard]] float distanceGain(float distance) const;

private:
    friend class AudioSystem;
    struct Voice {
        int voice = -1; // the device's voice, or -1 when playing silently on the clock
        AudioClip clip;
        float volumeScale = 1;
        bool loop = false;
        double startedAt = 0; // real seconds, for silent playback
        // What the audio step last set this voice from, and what it gave: a voice whose inputs
        // are unchanged is left as it is.
        struct Applied {
            int voice = -2;
            float volumeScale = 0, volume = 0, pitch = 0, spatialBlend = 0, minDistance = 0, maxDistance = 0;
            bool loop = false, mute = false, silent = false, lowPassActive = false;
            AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
            const CurveKey* rolloffKeys = nullptr;
            std::size_t rolloffKeyCount = 0;
            Vec3 at, listener;
            std::string group;
            int groupIndex = 0;
            AudioMixer::Effect fx;
            const void* lowPass = nullptr;
            float cutoff = 0;
            const CurveKey* cutoffKeys = nullptr;
            std::size_t cutoffKeyCount = 0;
            float gain = 0, effectivePitch = 1;
        } applied;
    };
    void start(Voice& v);
    void end(Voice& v);
    [[nodiscard]] bool voicePlaying(const Voice& v) const;

    Voice main_;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<Voice> oneShots_;
    float lastGain_ = 0, lastPitch_ = 1;
};

} // namespace bq
