#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Vec3.hpp"

namespace bq {

/// The OpenAL Soft back end: one device and context, a pool of voices (a source and a low-pass
/// filter each), clip buffers uploaded on first use. Nothing of OpenAL leaves this class.
///
/// In a window it opens the default device; headless, or when that fails, it opens the
/// loopback device, which mixes only when `render` asks, so runs repeat exactly and need no
/// sound card. When even that fails every call is a no-op and no voice is handed out.
class AudioDevice {
public:
    enum class Mode { None, Device, Loopback };
    static constexpr int kRate = 44100; // Hz, the loopback's output
    static constexpr int kMaxVoices = 128;

    /// `open` false makes a device that is none from the start (nothing of OpenAL is touched).
    explicit AudioDevice(bool headless, bool open = true);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    [[nodiscard]] Mode mode() const { return mode_; }
    [[nodiscard]] bool hasFilters() const { return efx_; }

    /// A free voice with `clip` bound, stopped; -1 when none is left.
    int acquire(const AudioClip& clip);
    void release(int voice);
    void play(int voice);
    void stop(int voice);
    void pause(int voice);
    /// A voice that is set silent is taken out of the mix (parked) and keeps time on its own, so
    /// it comes back where it would have been and a one-shot still ends on time.
    [[nodiscard]] bool playing(int voice) const;
    [[nodiscard]] bool paused(int voice) const;
    [[nodiscard]] float offset(int voice) const; // seconds into the clip

    struct Params {
        Vec3 position;  // relative to the listener, world units
        float gain = 1; // linear, 0..1
        float pitch = 1;
        float gainHF = 1; // low-pass gain at the 5 kHz reference
        bool loop = false;
    };
    void apply(int voice, const Params& p);
    /// Moves the clocks of parked voices on by `seconds` of real time; once an audio step.
    void advance(float seconds);
    /// Whether the mixer leaves the voice out (tests, reports).
    [[nodiscard]] bool parked(int voice) const;
    /// Whether the voice goes through its low-pass filter.
    [[nodiscard]] bool filtered(int voice) const;

    /// Mixes `frames` stereo frames (interleaved floats) into `out` (loopback only).
    void render(int frames, std::vector<float>& out);
    [[nodiscard]] int voicesInUse() const;

private:
    struct Voice {
        unsigned source = 0;
        unsigned filter = 0;
        bool used = false;
        float gainHF = -1; // as last attached; 1: no filter
        // What was last handed to OpenAL, so an unchanged value costs no call.
        Vec3 position{1e30f, 0, 0};
        float gain = -1, pitch = -1;
        int loop = -1;
        float length = 0;    // seconds of the clip
        bool silent = false; // the last settings had no gain
        bool parked = false; // out of the mix, its clock at parkedOffset
        double parkedOffset = 0;
    };
    void park(Voice& v);
    void unpark(Voice& v);
    unsigned buffer(const AudioClip& clip);

    Mode mode_ = Mode::None;
    bool efx_ = false;
    void* device_ = nullptr;  // ALCdevice
    void* context_ = nullptr; // ALCcontext
    std::vector<Voice> voices_;
    std::map<const AudioClipData*, std::pair<std::shared_ptr<const AudioClipData>, unsigned>> buffers_;
};

} // namespace bq
