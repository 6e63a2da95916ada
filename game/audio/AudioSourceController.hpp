#pragma once
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioLowPassFilter.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/Curve.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

class SceneObject;
class Transform;

/// One played sound cue: an audio source and a low-pass filter on their own scene object,
/// configured from the cue, placed, started, following a parent, and handed back to the pool
/// when the sound has ended.
class AudioSourceController : public Component {
public:
    /// Takes the audio source already on the object, or adds one, and adds a low-pass filter.
    void awake() override;
    /// The controller step: follow the parent, then release a claimed sound that has ended.
    void lateUpdate() override;

    /// Levels are linear gains, `pitch` a factor, `maxDistance` world units.
    void SetSourceProperties(const AudioClip& clip, float individualVol, float volume, float pitch, bool loop,
                             float spacialBlend, float maxDistance, bool reverbOff, const Curve& levelCurve,
                             const Curve& reverbCurve, const Curve& lowPassCurve, const AudioMixerGroup& mixerGroup,
                             bool pitchLerpSize);
    void SetPosition(Vec3 position);
    void SetParent(Transform& parent);
    void Play();
    void Stop();

    [[nodiscard]] AudioSource* source() const { return audioSource.get(); }
    [[nodiscard]] AudioLowPassFilter* filter() const { return lowPassFilter.get(); }
    [[nodiscard]] bool claimed() const { return _claimed; }
    [[nodiscard]] float pitchForThisPlay() const { return basePitch; }
    [[nodiscard]] SceneObject* parent() const { return parentObject.get(); }

private:
    Handle<AudioSource> audioSource;
    float basePitch = 1;
    Handle<AudioLowPassFilter> lowPassFilter;
    bool _claimed = false;
    Handle<SceneObject> parentObject;
};

} // namespace bq
