/*
 * Runs one playback from setup to release. The pool creates the controller, awake provides its
 * source and filter, and the cue then sets properties and position before Play. From there
 * lateUpdate follows the parent and watches the source, and when the sound ends it calls Stop,
 * which gives the controller to the pool to be destroyed.
 */
#include "game/audio/AudioSourceController.hpp"

#include "game/audio/AudioPoolManager.hpp"
#include "platform/audio/AudioLowPassFilter.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

void AudioSourceController::awake() {
    AudioSource* s = gameObject().getComponent<AudioSource>();
    if (!s) s = &gameObject().addComponent<AudioSource>();
    audioSource = Handle<AudioSource>(s);
    lowPassFilter = Handle<AudioLowPassFilter>(gameObject().addComponent<AudioLowPassFilter>());
}

void AudioSourceController::SetSourceProperties(const AudioClip& clip, float individualVol, float volume, float pitch,
                                                bool loop, float spacialBlend, float maxDistance, bool reverbOff,
                                                const Curve& levelCurve, const Curve& reverbCurve,
                                                const Curve& lowPassCurve, const AudioMixerGroup& mixerGroup,
                                                bool pitchLerpSize) {
    AudioSource* s = audioSource.get();
    if (!s) return;
    s->rolloffMode = AudioRolloffMode::Custom;
    // Keeps a sound that follows a moving parent from changing pitch with its speed.
    s->dopplerLevel = 0;
    s->clip = clip;
    // Multiplying gains adds their decibels: -6 dB for the clip and -6 dB for the cue give about
    // 0.25, or -12 dB.
    s->volume = individualVol * volume;
    // Recorded even when pitchLerpSize keeps it from the source, so pitchForThisPlay still reports
    // it.
    basePitch = pitch;
    if (!pitchLerpSize) s->pitch = pitch;
    s->loop = loop;
    s->spatialBlend = spacialBlend;
    s->maxDistance = maxDistance;
    s->bypassReverbZones = reverbOff;
    s->rolloffCurve = levelCurve;
    s->reverbZoneMixCurve = reverbCurve;
    if (AudioLowPassFilter* f = lowPassFilter.get()) f->customCutoffCurve = lowPassCurve;
    s->outputAudioMixerGroup = mixerGroup;
}

void AudioSourceController::SetPosition(Vec3 position) { transform().setPosition(position); }

// The scene object is not re-parented, so the sound outlives its parent and stays at the last
// position.
void AudioSourceController::SetParent(Transform& parent) { parentObject = Handle<SceneObject>(parent.gameObject()); }

void AudioSourceController::Play() {
    if (AudioSource* s = audioSource.get()) s->Play();
    _claimed = true;
}

void AudioSourceController::Stop() {
    if (AudioSource* s = audioSource.get()) s->Stop();
    // Cleared so that a later lateUpdate does not release the controller again.
    _claimed = false;
    parentObject.reset();
    AudioPoolManager::Instance().PutController(*this);
}

void AudioSourceController::lateUpdate() {
    if (SceneObject* p = parentObject.get(); p && !p->isDestroying())
        transform().setPosition(p->transform().position());
    const AudioSource* s = audioSource.get();
    // The claim keeps a controller that has not been started from being released. A lost source
    // counts as ended; a looping one plays until Stop is called.
    if (_claimed && (!s || !s->isPlaying())) Stop();
}

BQ_COMPONENT(AudioSourceController) {}

} // namespace bq
