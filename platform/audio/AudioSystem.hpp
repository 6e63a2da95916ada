#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/EngineSystem.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

class Engine;
class AudioSource;
class AudioListener;

/// The audio step, after `lateUpdate` every frame: finished sounds give their voices back,
/// every playing source follows its object and gets its gain, pitch and low-pass from the
/// listener distance and the mixer, snapshot transitions advance, and on the loopback device
/// one frame's worth of the mix (the frame's real time) is rendered.
///
/// `--audio-capture FILE.wav` keeps that rendered mix and writes it as 16-bit stereo when the
/// run ends.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    [[nodiscard]] const char* systemName() const override { return "AudioSystem"; }

    /// The running audio system, or nullptr (engines made without it).
    [[nodiscard]] static AudioSystem* current();

    [[nodiscard]] AudioMixer& mixer() { return mixer_; }
    /// The mixer file could not be read: every group plays through the master (said once).
    [[nodiscard]] bool mixerIsFallback() const { return mixerFallback_; }
    [[nodiscard]] AudioDevice& device() { return *device_; }
    [[nodiscard]] Vec3 listenerPosition() const;

    void afterLateUpdate() override;
    void report(nlohmann::json& out) const override;
    void shutdown() override;
    /// The audio step over `realSeconds` (the frame does this itself; the benchmark calls it).
    void step(float realSeconds);

    // What the loopback device rendered (interleaved stereo floats at AudioDevice::kRate).
    void setCapture(bool on) { capturing_ = on; }
    [[nodiscard]] const std::vector<float>& captured() const { return captured_; }
    void clearCapture() { captured_.clear(); }
    [[nodiscard]] const std::vector<float>& lastFrame() const { return frame_; }

    [[nodiscard]] int playingSources() const;

    /// Silent, sounds take no voice (they keep time on the game clock, as without a device),
    /// voices already playing leave the mix and nothing is rendered: sounds start and end as
    /// they would, at almost no cost (the level solver plays this way).
    void setSilent(bool silent) { silent_ = silent; }
    [[nodiscard]] bool silent() const { return silent_; }

    /// One shared object per key for the rest of this run (sound cues share their clip rotation
    /// through it); made by `make` on first use.
    template <class T>
    std::shared_ptr<T> sharedAsset(const std::string& key, const std::function<std::shared_ptr<T>()>& make) {
        auto& slot = assets_[key];
        if (!slot) slot = make();
        return std::static_pointer_cast<T>(slot);
    }

private:
    friend class AudioSource;
    friend class AudioListener;
    void addListener(AudioListener& l);
    void removeListener(AudioListener& l);
    void add(AudioSource& s) { sources_.push_back(&s); }
    void remove(AudioSource& s);
    /// Gain, pitch, filter and place of one of a source's voices, from the state of this frame.
    void applyVoice(const AudioSource& s, int voice, float volumeScale, bool loop);
    /// `applyVoice` when anything it reads has changed since the voice was last set.
    void updateVoice(AudioSource& s, AudioSource::Voice& v, float volumeScale, bool loop);

    Engine& engine_;
    AudioMixer mixer_;
    bool mixerFallback_ = false;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioMixer::Effect> groupEffects_; // each group's effect this step
    std::vector<float> frame_, captured_;
    bool capturing_ = false;
    static constexpr std::size_t kMaxCaptureSamples = std::size_t{2} * AudioDevice::kRate * 60 * 20; // 20 min
    std::filesystem::path captureFile_;
    double pendingFrames_ = 0;
    Vec3 listener_;
    std::vector<AudioListener*> listeners_; // enabled, in the order they were
    bool silent_ = false;
    std::unordered_map<std::string, std::shared_ptr<void>> assets_;
};

} // namespace bq
