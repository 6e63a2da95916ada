/*
 * Turns the state of each registered source into gain, pitch, filter and position for the device's
 * voices, once per frame. `step` moves the mixer and device clocks on, reads the listener, caches
 * the group effects, then takes voices back from finished sounds and refreshes the remaining ones.
 * `updateVoice` compares a voice's inputs with those last applied and calls `applyVoice` on a
 * difference. On the loopback device the step ends by rendering the frame's share of the mix,
 * which has to come after the voices are set. Sources and listeners are held as plain pointers, so
 * they must unregister before they die.
 */
#include "platform/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioLowPassFilter.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/CommandLine.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"

namespace bq {
namespace {

// Set by the constructor and handed out by `current()`; it owns nothing.
AudioSystem* g_audio = nullptr;

// How far in front of the listener sounds are placed for panning (world units): a sound this
// far to the side is heard at 45 degrees, not hard in one ear.
constexpr float kPanDepth = 5.0f;

void put16(std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); }
void put32(std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }

// Writes interleaved stereo floats as a 16-bit PCM WAV and returns false when the stream has
// failed.
bool writeWav(const std::filesystem::path& file, const std::vector<float>& stereo, int rate) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::uint32_t bytes = static_cast<std::uint32_t>(stereo.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows its own field: 4 bytes of "WAVE", 24 of the format chunk
    // and 8 of the data header make 36, plus the samples.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 2);
    put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second: a stereo frame is 2 channels x 2 bytes = 4, the same 4 written next as the
    // block size.
    put32(out, static_cast<std::uint32_t>(rate * 4));
    put16(out, 4);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    // Clamping first keeps a mix louder than full scale from wrapping round in 16 bits: 1.5
    // becomes 32767, and -1 becomes -32767.
    for (float s : stereo)
        put16(out, static_cast<std::uint16_t>(
                       static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    // A failed open or an earlier failed write stays in the stream's state, so this one test
    // covers them.
    return static_cast<bool>(out);
}

} // namespace

// Capturing needs the loopback device, which the browser build's OpenAL lacks (BONQUIL_AUDIO_EFX,
// see OpenALExtensions.hpp): no option there.
#if !defined(BONQUIL_AUDIO_EFX) || BONQUIL_AUDIO_EFX
BQ_OPTION("--audio-capture", "FILE", "write the mixed sound of a headless run to FILE (WAV)");
#endif

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    g_audio = this;
    const std::filesystem::path mixerFile = engine.asset("audio/mixer.json");
    // A missing or broken mixer file must not stop the run: the error is logged and a single
    // "Master" group takes its place, with `mixerFallback_` recording it.
    try {
        mixer_ = AudioMixer::load(mixerFile);
    } catch (const std::exception& e) {
        Log::error("audio mixer: ", e.what(), "; mixing without groups");
        mixer_ = AudioMixer::fromJson({{"groups", {{{"name", "Master"}}}}}, "default mixer");
        mixerFallback_ = true;
    }
    // Read before the device is made, since the device's constructor takes it.
    silent_ = engine.config().silent;
    device_ = std::make_unique<AudioDevice>(engine.headless(), !silent_);
    const Options& options = engine.config().options;
    if (options.has("--audio-capture")) {
        captureFile_ = options.value("--audio-capture");
        if (device_->mode() == AudioDevice::Mode::Loopback)
            capturing_ = true;
        else
            Log::warning("--audio-capture: only a run mixed on the game clock (headless) can be captured");
    }
}

AudioSystem::~AudioSystem() {
    // Scenes are gone by now; no source holds a voice any more.
    sources_.clear();
    device_.reset();
    // Another system may have registered itself since; its pointer is left alone.
    if (g_audio == this) g_audio = nullptr;
}

AudioSystem* AudioSystem::current() { return g_audio; }

void AudioSystem::remove(AudioSource& s) { std::erase(sources_, &s); }

void AudioSystem::addListener(AudioListener& l) {
    // Adding a listener twice keeps its first place. The order matters because `step` hears from
    // the front one.
    if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
}

void AudioSystem::removeListener(AudioListener& l) { std::erase(listeners_, &l); }

Vec3 AudioSystem::listenerPosition() const { return listener_; }

void AudioSystem::afterLateUpdate() { step(Time::unscaledDeltaTime()); }

void AudioSystem::step(float realSeconds) {
    // The mixer moves first so that the effects cached below belong to this frame.
    mixer_.update(realSeconds);
    device_->advance(realSeconds);
    // With no enabled listener, sounds are heard from the origin.
    listener_ = listeners_.empty() ? Vec3{} : listeners_.front()->transform().position();
    // At least one slot, so index 0, used for sources without a group or with an unknown one, is
    // there even for a mixer with no groups.
    groupEffects_.resize(std::max<std::size_t>(mixer_.groups().size(), 1));
    for (std::size_t g = 0; g < groupEffects_.size(); ++g)
        groupEffects_[g] = mixer_.effect(static_cast<int>(g));

    // A paused main sound is not taken for a finished one: it keeps `playing_` and its voice, and
    // is still updated.
    for (AudioSource* s : sources_) {
        // Finished sounds give their voices back.
        if (s->playing_ && !s->paused_ && !s->voicePlaying(s->main_)) {
            s->end(s->main_);
            s->playing_ = false;
        }
        // `end` runs inside the predicate, before the entry is erased, because the entry holds the
        // voice number to give back.
        std::erase_if(s->oneShots_, [s](AudioSource::Voice& v) {
            if (s->voicePlaying(v)) return false;
            s->end(v);
            return true;
        });
        // Silent, a sound without a voice has nothing to be set.
        if (s->playing_ && (!silent_ || s->main_.voice >= 0)) updateVoice(*s, s->main_, 1.0f, s->main_.loop);
        for (AudioSource::Voice& v : s->oneShots_)
            if (!silent_ || v.voice >= 0) updateVoice(*s, v, v.volumeScale, false);
    }

    if (device_->mode() != AudioDevice::Mode::Loopback || silent_) return;
    // Frames are whole but the time is not, so the fraction carries over: 735.5 frames due renders
    // 735 now and leaves 0.5 for the next step. Without it the mix would drift behind the game
    // clock.
    pendingFrames_ += static_cast<double>(realSeconds) * AudioDevice::kRate;
    const int frames = static_cast<int>(pendingFrames_);
    pendingFrames_ -= frames;
    device_->render(frames, frame_);
    if (capturing_) {
        // An hour of stereo is 1.3 GB of floats, and a headless run can play for ever.
        if (captured_.size() + frame_.size() > kMaxCaptureSamples) {
            capturing_ = false;
            Log::warning("audio: the capture stops at ", kMaxCaptureSamples / 2 / AudioDevice::kRate / 60,
                         " minutes of sound; give the run --frames");
        } else {
            captured_.insert(captured_.end(), frame_.begin(), frame_.end());
        }
    }
}

// Keeps the source's reported gain and pitch up to date even when the voice is left alone. Main
// sound and one-shots share those two fields, so after a step they hold the values of the voice
// updated last.
void AudioSystem::updateVoice(AudioSource& s, AudioSource::Voice& v, float volumeScale, bool loop) {
    AudioSource::Voice::Applied& a = v.applied;
    const std::string& group = s.outputAudioMixerGroup.name();
    // The group is looked up by name when the name changes or on the first call, which the initial
    // -2 marks; real voices are -1 or higher.
    if (a.voice == -2 || group != a.group) {
        a.group = group;
        a.groupIndex = s.outputAudioMixerGroup ? mixer_.findGroup(group) : 0;
    }
    const std::size_t gi = a.groupIndex < 0 ? 0 : static_cast<std::size_t>(a.groupIndex);
    const AudioMixer::Effect fx = gi < groupEffects_.size() ? groupEffects_[gi] : mixer_.effect(a.groupIndex);
    // While silent the filter is not looked up, so the cached filter pointer is compared as null
    // and turning silence off or on counts as a change.
    const auto* lp = silent_ ? nullptr : s.gameObject().getComponent<AudioLowPassFilter>();
    const bool lpActive = lp && lp->isActiveAndEnabled();
    const Vec3 at = s.transform().position();
    const auto& rolloff = s.rolloffCurve.keys();
    const float cutoff = lpActive ? lp->cutoffFrequency : 0.0f;
    const CurveKey* cutoffKeys = lpActive ? lp->customCutoffCurve.keys().data() : nullptr;
    const std::size_t cutoffKeyCount = lpActive ? lp->customCutoffCurve.keys().size() : 0;
    // Each input that `applyVoice` reads needs an entry here and in the copies below; one left out
    // would let a voice keep stale settings when it changes.
    const bool same = a.voice == v.voice && a.volumeScale == volumeScale && a.loop == loop && a.volume == s.volume &&
                      a.pitch == s.pitch && a.mute == s.mute && a.spatialBlend == s.spatialBlend &&
                      a.minDistance == s.minDistance && a.maxDistance == s.maxDistance &&
                      a.rolloffMode == s.rolloffMode && a.rolloffKeys == rolloff.data() &&
                      a.rolloffKeyCount == rolloff.size() && a.silent == silent_ && a.at.x == at.x && a.at.y == at.y &&
                      a.at.z == at.z && a.listener.x == listener_.x && a.listener.y == listener_.y &&
                      a.listener.z == listener_.z && a.fx.gain == fx.gain && a.fx.pitch == fx.pitch &&
                      a.fx.gainHF == fx.gainHF && a.lowPass == lp && a.lowPassActive == lpActive &&
                      a.cutoff == cutoff && a.cutoffKeys == cutoffKeys && a.cutoffKeyCount == cutoffKeyCount;
    if (same) {
        s.lastGain_ = a.gain;
        s.lastPitch_ = a.effectivePitch;
        return;
    }
    // Must run before the copies below, since it writes the `lastGain_` and `lastPitch_` that are
    // stored as this voice's result.
    applyVoice(s, v.voice, volumeScale, loop);
    a.voice = v.voice;
    a.volumeScale = volumeScale;
    a.loop = loop;
    a.volume = s.volume;
    a.pitch = s.pitch;
    a.mute = s.mute;
    a.spatialBlend = s.spatialBlend;
    a.minDistance = s.minDistance;
    a.maxDistance = s.maxDistance;
    a.rolloffMode = s.rolloffMode;
    // Key addresses are kept for comparison and are not read through here.
    a.rolloffKeys = rolloff.data();
    a.rolloffKeyCount = rolloff.size();
    a.silent = silent_;
    a.at = at;
    a.listener = listener_;
    a.fx = fx;
    a.lowPass = lp;
    a.lowPassActive = lpActive;
    a.cutoff = cutoff;
    a.cutoffKeys = cutoffKeys;
    a.cutoffKeyCount = cutoffKeyCount;
    a.gain = s.lastGain_;
    a.effectivePitch = s.lastPitch_;
}

// Works out the settings from scratch and passes them to the device when there is a voice. With
// `voice` at -1 the source's reported gain and pitch are still computed.
void AudioSystem::applyVoice(const AudioSource& s, int voice, float volumeScale, bool loop) {
    // The world is 2D: distance lies in the plane, z is draw depth.
    const Vec3 at = s.transform().position();
    const float dx = at.x - listener_.x, dy = at.y - listener_.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    // Example: a roll-off gain of 0.2 at blend 0.5 gives 1 + (0.2 - 1) x 0.5 = 0.6.
    const float distanceGain = 1.0f + (s.distanceGain(distance) - 1.0f) * blend;

    const int group = s.outputAudioMixerGroup ? mixer_.findGroup(s.outputAudioMixerGroup.name()) : 0;
    const AudioMixer::Effect fx = mixer_.effect(group < 0 ? 0 : group);

    AudioDevice::Params p;
    // The clamp covers volume and scale alone, before distance and group: volume 0.8 x scale 2 is
    // cut from 1.6 to 1, then distance 0.6 and group 0.5 give 0.3.
    p.gain = s.mute ? 0.0f : std::clamp(s.volume * volumeScale, 0.0f, 1.0f) * distanceGain * fx.gain;
    p.pitch = std::clamp(s.pitch * fx.pitch, AudioSource::kMinPitch, AudioSource::kMaxPitch);
    // A group pitched to nothing (the aiming arrow at rest) is silent, not a crawl at the lowest pitch.
    if (fx.pitch < AudioSource::kMinPitch) p.gain = 0;
    p.gainHF = fx.gainHF;
    if (const auto* lp = silent_ ? nullptr : s.gameObject().getComponent<AudioLowPassFilter>();
        lp && lp->isActiveAndEnabled()) {
        // Distance as a share of `maxDistance`, for example 250 of 500 is 0.5. It passes 1 beyond
        // that range, and a `maxDistance` of zero or less gives 0 instead of a division by zero.
        const float norm = s.maxDistance > 0 ? distance / s.maxDistance : 0.0f;
        // Multiplied, so the group's high-frequency cut and the object's own filter add up.
        p.gainHF *= AudioLowPassFilter::gainHFForCutoff(lp->cutoffAt(norm));
    }
    // The sideways offset shrinks with the blend, so a flat sound sits straight ahead whatever its
    // distance.
    p.position = {dx * blend, dy * blend, -kPanDepth};
    p.loop = loop;
    auto& self = const_cast<AudioSource&>(s);
    // Stored before silence zeroes the gain, so reports show what the source would have had.
    self.lastGain_ = p.gain;
    self.lastPitch_ = p.pitch;
    if (silent_) p.gain = 0;
    if (voice >= 0) device_->apply(voice, p);
}

int AudioSystem::playingSources() const {
    int n = 0;
    for (const AudioSource* s : sources_)
        n += s->isPlaying() ? 1 : 0;
    return n;
}

void AudioSystem::report(nlohmann::json& out) const {
    const char* mode = device_->mode() == AudioDevice::Mode::Device     ? "device"
                       : device_->mode() == AudioDevice::Mode::Loopback ? "loopback"
                                                                        : "none";
    out["audio"] = {{"output", mode},
                    {"sources", sources_.size()},
                    {"playingSources", playingSources()},
                    {"voices", device_->voicesInUse()},
                    {"mixer", mixer_.report()}};
    if (!captureFile_.empty()) out["audio"]["capture"] = captureFile_.string();
}

void AudioSystem::shutdown() {
    // The option names the file, and `capturing_` must still be on. Capture switched on through
    // `setCapture` without the option stays in memory.
    if (!captureFile_.empty() && capturing_) {
        // `captured_` is interleaved stereo, so half its size is the number of frames logged.
        if (writeWav(captureFile_, captured_, AudioDevice::kRate))
            Log::info("audio: wrote ", captured_.size() / 2, " frames of the mix to ", captureFile_.string());
        else
            Log::error("--audio-capture ", captureFile_.string(), ": could not be written");
    }
    for (AudioSource* s : sources_)
        s->Stop();
}

BQ_SYSTEM(AudioSystem, 400);

} // namespace bq
