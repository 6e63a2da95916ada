/*
 * Plays one main clip and any number of overlapping one-shots for a scene object. Both kinds are
 * Voice records that start and end tie to a voice of the audio system's device. When no device
 * voice is to be had, the record keeps voice -1 and its progress is worked out from the unscaled
 * clock, so game code that asks isPlaying or time still gets an answer. The source adds itself to
 * the running audio system when built and removes itself when destroyed.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/JsonFields.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"

namespace bq {

// Names must match exactly, case included. On a mismatch `out` keeps its value and the error
// quotes the JSON found.
void fromJson(const nlohmann::json& j, AudioRolloffMode& out, LoadContext&) {
    const std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s == "Logarithmic")
        out = AudioRolloffMode::Logarithmic;
    else if (s == "Linear")
        out = AudioRolloffMode::Linear;
    else if (s == "Custom")
        out = AudioRolloffMode::Custom;
    else
        throw FieldError("expected \"Logarithmic\", \"Linear\" or \"Custom\", got " + j.dump());
}

AudioSource::AudioSource() {
    if (AudioSystem* s = AudioSystem::current()) s->add(*this);
}

AudioSource::~AudioSource() {
    if (AudioSystem* s = AudioSystem::current()) {
        // Device voices are given back before the system forgets this source; with no system
        // running there is nothing to give them back to.
        end(main_);
        for (Voice& v : oneShots_)
            end(v);
        s->remove(*this);
    }
}

// Gives a linear gain from 0 to 1 for a listener distance, before volume or mixer levels. With
// minDistance 2 and maxDistance 10, a distance of 4 gives (10 - 4) / 8 = 0.75 in Linear mode and 2
// / 4 = 0.5 in Logarithmic mode.
float AudioSource::distanceGain(float distance) const {
    distance = std::max(distance, 0.0f);
    switch (rolloffMode) {
    case AudioRolloffMode::Custom:
        if (rolloffCurve.empty()) return 1.0f;
        // The curve runs over distance as a share of maxDistance; a maxDistance of 0 reads it at
        // its start instead of dividing by zero.
        return std::clamp(rolloffCurve.evaluate(maxDistance > 0 ? distance / maxDistance : 0.0f), 0.0f, 1.0f);
    case AudioRolloffMode::Linear: {
        if (distance <= minDistance) return 1.0f;
        // Equal or reversed limits leave no slope to divide by, so the sound cuts off right after
        // minDistance.
        if (maxDistance <= minDistance) return 0.0f;
        return std::clamp((maxDistance - distance) / (maxDistance - minDistance), 0.0f, 1.0f);
    }
    case AudioRolloffMode::Logarithmic:
        // Beyond maxDistance the gain stops falling but doesn't reach zero: with limits 1 and 50
        // it stays at 0.02.
        return std::min(distance, maxDistance) <= minDistance ? 1.0f : minDistance / std::min(distance, maxDistance);
    }
    return 1.0f;
}

// Expects v.clip, v.loop and v.volumeScale to be set already. The start time is stamped before any
// early return, because playback without a device voice is timed from it.
void AudioSource::start(Voice& v) {
    v.startedAt = Time::unscaledTime();
    v.voice = -1;
    v.applied.voice = -2; // a new voice is set in full at its next audio step
    AudioSystem* sys = AudioSystem::current();
    if (!sys || sys->silent()) return;
    v.voice = sys->device().acquire(v.clip);
    if (v.voice < 0) return;
    // Settings first, so the first rendered frame already has this frame's gain and place.
    sys->applyVoice(*this, v.voice, v.volumeScale, v.loop);
    sys->device().play(v.voice);
}

// Safe to repeat: the voice index is reset, so a voice isn't released twice, and the emptied clip
// makes voicePlaying return false.
void AudioSource::end(Voice& v) {
    if (v.voice >= 0)
        if (AudioSystem* sys = AudioSystem::current()) sys->device().release(v.voice);
    v.voice = -1;
    v.clip = {};
}

// A paused device voice still counts as playing here; isPlaying checks the main clip's pause
// itself. Without a device voice, a 3 s clip at pitch 1.5 is over after 2 s.
bool AudioSource::voicePlaying(const Voice& v) const {
    if (!v.clip) return false;
    if (v.voice >= 0) {
        AudioDevice& d = AudioSystem::current()->device();
        return d.playing(v.voice) || d.paused(v.voice);
    }
    // Silent playback runs on the real clock at the source's pitch.
    if (v.loop) return true;
    const float p = std::clamp(pitch, kMinPitch, kMaxPitch);
    return (Time::unscaledTime() - v.startedAt) * p < v.clip.length();
}

// Restarts from the beginning if already playing, and leaves one-shots alone. The old voice is
// released first, so it is free for the new start. The record takes its own clip handle, so
// assigning another clip later doesn't change what time measures.
void AudioSource::Play() {
    if (!isActiveAndEnabled()) return; // a disabled source stays silent
    end(main_);
    playing_ = false;
    paused_ = false;
    if (!clip) return;
    main_.clip = clip;
    main_.loop = loop;
    main_.volumeScale = 1;
    playing_ = true;
    start(main_);
}

void AudioSource::Stop() {
    end(main_);
    for (Voice& v : oneShots_)
        end(v);
    oneShots_.clear();
    playing_ = false;
    paused_ = false;
}

// Holds only the main clip; one-shots play on.
void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (main_.voice >= 0) AudioSystem::current()->device().pause(main_.voice);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // The device's play resumes a paused voice where it stopped.
    if (main_.voice >= 0) AudioSystem::current()->device().play(main_.voice);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!isActiveAndEnabled() || !oneShot) return;
    Voice v;
    v.clip = oneShot;
    v.volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
    // Started before it is stored; the record refers to its device voice by index, so moving it
    // into the vector, or the vector growing, does no harm.
    start(v);
    oneShots_.push_back(std::move(v));
}

// One-shots count even while the main clip is paused.
bool AudioSource::isPlaying() const {
    if (playing_ && !paused_ && voicePlaying(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [this](const Voice& v) { return voicePlaying(v); });
}

float AudioSource::time() const {
    if (!playing_) return 0;
    if (main_.voice >= 0) return AudioSystem::current()->device().offset(main_.voice);
    const float t =
        static_cast<float>(Time::unscaledTime() - main_.startedAt) * std::clamp(pitch, kMinPitch, kMaxPitch);
    const float len = main_.clip.length();
    // Wraps into the clip, so 7 s into a 3 s clip reads 1; an empty clip gives 0, as fmod by zero
    // would be NaN.
    return len > 0 ? std::fmod(t, len) : 0.0f;
}

void AudioSource::onEnable() {
    // Runs at each enabling, so a source switched off and on starts its clip over.
    if (playOnAwake) Play();
}

// Disabling cuts one-shots too and forgets the position; there is no resuming from here.
void AudioSource::onDisable() { Stop(); }

void AudioSource::onDestroy() { Stop(); }

// The strings are the names these members are registered under, so renaming a C++ member needn't
// change them.
BQ_COMPONENT(AudioSource) {
    type.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("rolloffMode", &AudioSource::rolloffMode)
        .field("rolloffCurve", &AudioSource::rolloffCurve)
        .field("reverbZoneMixCurve", &AudioSource::reverbZoneMixCurve)
        .field("bypassReverbZones", &AudioSource::bypassReverbZones)
        .field("dopplerLevel", &AudioSource::dopplerLevel)
        .field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause);
}

} // namespace bq
