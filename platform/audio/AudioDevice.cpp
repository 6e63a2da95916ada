/*
 * Plays clips on a pool of OpenAL voices that callers address by index. A caller acquires a voice,
 * applies settings to it, plays it and releases it; settings go before play, because play reads
 * the silent flag that apply leaves behind. Clip buffers are uploaded on first use and shared by
 * the voices that play the same data. A voice whose gain drops to zero is parked: its OpenAL
 * source rests while parkedOffset carries the position, advance moves that clock, and apply hands
 * it back to OpenAL once the gain returns.
 */
#include "platform/audio/AudioDevice.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/OpenALExtensions.hpp"
#include "platform/core/Log.hpp"

namespace bq {
namespace {

// The header keeps the handles as void* so that it needs no OpenAL types; this casts them back.
ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }

} // namespace

// Tries the default device unless headless, then the loopback, then makes a context on whichever
// opened. Failure leaves context_ null and mode_ at None, and acquire then hands out no voice, so
// the other calls have no valid index to work on.
AudioDevice::AudioDevice(bool headless, bool open) {
    if (!open) return;
    if (!headless) {
        if (ALCdevice* d = alcOpenDevice(nullptr)) {
            device_ = d;
            mode_ = Mode::Device;
        } else {
            Log::warning("audio: no sound device could be opened; mixing silently on the game clock instead");
        }
    }
    if (!device_) {
        if (!BONQUIL_AUDIO_EFX || !alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            Log::error("audio: OpenAL has no loopback device; sound is off");
            return;
        }
        ALCdevice* d = alcLoopbackOpenDeviceSOFT(nullptr);
        if (!d || !alcIsRenderFormatSupportedSOFT(d, kRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
            if (d) alcCloseDevice(d);
            Log::error("audio: the loopback device cannot render stereo floats; sound is off");
            return;
        }
        device_ = d;
        mode_ = Mode::Loopback;
    }
    // A loopback context has to be told its render format, since no hardware supplies one. It must
    // match what was checked above and what render writes: interleaved stereo floats at kRate.
    // HRTF is turned off here, while a real device gets its own defaults.
    const ALCint loopAttrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                                ALC_STEREO_SOFT,
                                ALC_FORMAT_TYPE_SOFT,
                                ALC_FLOAT_SOFT,
                                ALC_FREQUENCY,
                                kRate,
                                ALC_HRTF_SOFT,
                                ALC_FALSE,
                                0};
    ALCcontext* c = alcCreateContext(dev(device_), mode_ == Mode::Loopback ? loopAttrs : nullptr);
    if (!c || !alcMakeContextCurrent(c)) {
        if (c) alcDestroyContext(c);
        alcCloseDevice(dev(device_));
        device_ = nullptr;
        mode_ = Mode::None;
        Log::error("audio: no OpenAL context could be made; sound is off");
        return;
    }
    context_ = c;
    efx_ = BONQUIL_AUDIO_EFX && alcIsExtensionPresent(dev(device_), "ALC_EXT_EFX") == ALC_TRUE;
    if (!efx_ && BONQUIL_AUDIO_EFX) Log::warning("audio: no EFX; low-pass filters are off");
    // Gains come from our own roll-off curves; OpenAL only pans.
    alDistanceModel(AL_NONE);
    // The listener stays at the origin for good; callers pass positions already relative to it.
    alListener3f(AL_POSITION, 0, 0, 0);
}

AudioDevice::~AudioDevice() {
    // Without a context there is also no open device, as the constructor closes it on failure, so
    // nothing is left to free.
    if (!context_) return;
    // Sources go first: OpenAL refuses to delete a buffer that is still attached to a source. The
    // filter is likewise detached before it is deleted.
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        if (efx_) alSourcei(v.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
        alDeleteSources(1, &v.source);
        if (efx_) alDeleteFilters(1, &v.filter);
    }
    voices_.clear();
    for (auto& [key, entry] : buffers_)
        alDeleteBuffers(1, &entry.second);
    buffers_.clear();
    // A context must not be current when it is destroyed, and the device can only close once its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(dev(device_));
}

// Returns the OpenAL buffer of a clip, uploading it the first time. The key is the address of the
// sample data, so copies of one clip share a buffer. Samples are clamped and scaled to 16 bits:
// 0.5 becomes 16384, and 1.7 becomes 32767 instead of wrapping round. A failed upload returns 0
// and is not remembered, so the next acquire tries again.
unsigned AudioDevice::buffer(const AudioClip& clip) {
    auto it = buffers_.find(clip.data().get());
    if (it != buffers_.end()) return it->second.second;
    const auto& samples = clip.data()->samples;
    std::vector<ALshort> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<ALshort>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    ALuint b = 0;
    // Clears an older error, so that the check below speaks only for this upload.
    alGetError();
    alGenBuffers(1, &b);
    alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::error("audio: clip \"", clip.name(), "\" could not be uploaded");
        if (b) alDeleteBuffers(1, &b);
        return 0;
    }
    // Holding the data keeps its address from being reused by another clip while the buffer lives.
    buffers_[clip.data().get()] = {clip.data(), b};
    return b;
}

// Reuses the lowest free voice or grows the pool up to kMaxVoices. The pool doesn't shrink before
// the destructor, so an index stays valid while others are released. If the upload fails, a voice
// just added stays in the pool unused, ready for the next call.
int AudioDevice::acquire(const AudioClip& clip) {
    if (!context_ || !clip) return -1;
    int index = -1;
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].used) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) {
        if (static_cast<int>(voices_.size()) >= kMaxVoices) return -1;
        Voice v;
        alGetError();
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) return -1;
        if (efx_) {
            alGenFilters(1, &v.filter);
            alFilteri(v.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
            alFilterf(v.filter, AL_LOWPASS_GAIN, 1.0f);
        }
        // Relative to a listener at the origin and without roll-off, the position sets only the
        // direction of the sound, not its loudness.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
        voices_.push_back(v);
        index = static_cast<int>(voices_.size()) - 1;
    }
    Voice& v = voices_[index];
    const unsigned b = buffer(clip);
    if (!b) return -1;
    // OpenAL rejects a buffer change on a playing or paused source, so the stop has to come first.
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(b));
    // Resets the remembered settings to values that real ones don't match, such as a gain of -1,
    // so the next apply sends everything again. Otherwise the last user's pitch, loop or attached
    // filter could linger on the source.
    const Voice fresh;
    v.used = true;
    v.gainHF = fresh.gainHF;
    v.position = fresh.position;
    v.gain = fresh.gain, v.pitch = fresh.pitch, v.loop = fresh.loop;
    v.silent = v.parked = false;
    v.parkedOffset = 0;
    v.length = clip.length();
    return index;
}

// An index outside the pool, such as the -1 of a failed acquire, is ignored here and in the other
// calls that take one. The source and filter are kept for the next acquire.
void AudioDevice::release(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    Voice& v = voices_[voice];
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.used = false;
    v.parked = false;
}

void AudioDevice::play(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    Voice& v = voices_[voice];
    if (v.parked) return;
    if (v.silent) {
        // Starts out of the mix, from where it stands (the start, or where a pause left it).
        ALfloat at = 0;
        alGetSourcef(v.source, AL_SEC_OFFSET, &at);
        v.parked = true;
        v.parkedOffset = at;
        return;
    }
    alSourcePlay(v.source);
}
void AudioDevice::stop(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    // Cleared first, since a parked voice counts as playing whatever state its source is in.
    voices_[voice].parked = false;
    alSourceStop(voices_[voice].source);
}
void AudioDevice::pause(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    Voice& v = voices_[voice];
    // A parked voice's source lags behind its clock, so the clock is written back before the
    // pause; play then resumes from the right place.
    if (v.parked) {
        alSourcePause(v.source);
        alSourcef(v.source, AL_SEC_OFFSET, static_cast<ALfloat>(v.parkedOffset));
        v.parked = false;
        return;
    }
    alSourcePause(v.source);
}

// Takes over the position of a source that is really playing. Apply calls this at every silent
// step, and a voice already parked has a source that isn't playing, so the early return keeps its
// running clock from being overwritten.
void AudioDevice::park(Voice& v) {
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) return;
    ALfloat at = 0;
    alGetSourcef(v.source, AL_SEC_OFFSET, &at);
    alSourcePause(v.source);
    v.parked = true;
    v.parkedOffset = at;
}

void AudioDevice::unpark(Voice& v) {
    v.parked = false;
    alSourcef(v.source, AL_SEC_OFFSET, static_cast<ALfloat>(v.parkedOffset));
    alSourcePlay(v.source);
}

// Each parked clock runs at the voice's pitch, with negative pitch counted as 0. For a looping 2 s
// clip at pitch 1.5, 0.1 s moves the clock from 1.9 to 2.05, which wraps to 0.05. A clip that
// doesn't loop ends there, and its source is stopped so that it no longer reports paused.
void AudioDevice::advance(float seconds) {
    for (Voice& v : voices_) {
        if (!v.used || !v.parked) continue;
        v.parkedOffset += static_cast<double>(seconds) * std::max(v.pitch, 0.0f);
        if (v.parkedOffset < v.length) continue;
        if (v.loop == AL_TRUE && v.length > 0) {
            v.parkedOffset = std::fmod(v.parkedOffset, static_cast<double>(v.length));
        } else {
            v.parked = false;
            alSourceStop(v.source);
        }
    }
}

bool AudioDevice::parked(int voice) const {
    return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[voice].parked;
}

bool AudioDevice::filtered(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !efx_) return false;
    return voices_[voice].gainHF >= 0 && voices_[voice].gainHF < 1;
}

bool AudioDevice::playing(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
    // OpenAL may report a parked source as paused, so the flag answers before the source is asked;
    // paused does the same.
    if (voices_[voice].parked) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(voices_[voice].source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool AudioDevice::paused(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
    if (voices_[voice].parked) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(voices_[voice].source, AL_SOURCE_STATE, &state);
    return state == AL_PAUSED;
}

float AudioDevice::offset(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return 0;
    if (voices_[voice].parked) return static_cast<float>(voices_[voice].parkedOffset);
    ALfloat s = 0;
    alGetSourcef(voices_[voice].source, AL_SEC_OFFSET, &s);
    return s;
}

// Sends OpenAL only what changed since the last call, and decides whether the voice is parked or
// brought back.
void AudioDevice::apply(int voice, const Params& p) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    Voice& v = voices_[voice];
    const float gain = std::clamp(p.gain, 0.0f, 1.0f);
    const int loop = p.loop ? AL_TRUE : AL_FALSE;
    // The parked clock needs these even while nothing reaches OpenAL.
    if (p.pitch != v.pitch) {
        alSourcef(v.source, AL_PITCH, p.pitch);
        v.pitch = p.pitch;
    }
    if (loop != v.loop) {
        alSourcei(v.source, AL_LOOPING, loop);
        v.loop = loop;
    }
    v.silent = gain <= 0;
    // Position, gain and filter wait while silent. Their remembered values stay as last sent, so
    // the comparisons below still hold when the voice returns.
    if (v.silent) {
        park(v);
        return;
    }
    if (p.position.x != v.position.x || p.position.y != v.position.y || p.position.z != v.position.z) {
        alSource3f(v.source, AL_POSITION, p.position.x, p.position.y, p.position.z);
        v.position = p.position;
    }
    if (gain != v.gain) {
        alSourcef(v.source, AL_GAIN, gain);
        v.gain = gain;
    }
    if (efx_) {
        // A filter that passes everything still costs a biquad in the mix: take it off instead.
        const float g = std::clamp(p.gainHF, 0.0f, 1.0f);
        if (g >= 1.0f && v.gainHF != 1.0f) {
            alSourcei(v.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
            v.gainHF = 1.0f;
        } else if (g < 1.0f && std::abs(g - v.gainHF) > 1e-4f) {
            // A changed filter only takes effect when it is attached to the source again.
            alFilterf(v.filter, AL_LOWPASS_GAINHF, g);
            alSourcei(v.source, AL_DIRECT_FILTER, static_cast<ALint>(v.filter));
            v.gainHF = g;
        }
    }
    // Comes last, so the voice re-enters the mix with its new place, gain and filter already set.
    if (v.parked) unpark(v);
}

void AudioDevice::render(int frames, std::vector<float>& out) {
    // Zeroed first, so the caller gets silence of the requested length when there is no loopback
    // to mix.
    out.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    if (mode_ != Mode::Loopback || frames <= 0) return;
    alcRenderSamplesSOFT(dev(device_), out.data(), frames);
}

int AudioDevice::voicesInUse() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used; }));
}

} // namespace bq
