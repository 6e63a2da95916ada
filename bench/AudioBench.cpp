// The audio step with 64 playing positional sources: finished-sound checks, distance gains,
// mixer effects, low-pass filters and one frame of the mix on the loopback device.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include "Goal.hpp"

#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioLowPassFilter.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"

namespace {

// Times the audio step alone and then against the same work done in bare OpenAL. makeSources fills
// an engine that runs only the audio system, and both sides take their positions from benchX, so
// they follow the same movement. The comparison switches the current OpenAL context between the
// two devices before each side's turn, because al calls act on whichever context is current. Its
// result is the ratio of the summed times, judged against a goal.
constexpr int kSources = 64;
constexpr float kMaxDistance = 20; // world units

bq::AudioClip benchClip() {
    return bq::AudioClip::fromRecipe(
        "bench", {{"loop", true}, {"length", 1.0}, {"wave", "triangle"}, {"freq", 220}, {"hold", 1.2}});
}

/// The 64 sources of the benchmark, each with its low-pass, in one engine.
std::vector<bq::SceneObject*> makeSources(bq::Engine& engine) {
    engine.activeScene().createObject("listener").addComponent<bq::AudioListener>();
    const bq::AudioClip clip = benchClip();
    std::vector<bq::SceneObject*> objects;
    for (int i = 0; i < kSources; ++i) {
        bq::SceneObject& o = engine.activeScene().createObject("source");
        o.transform().setPosition({static_cast<float>(i % 16) - 8.0f, static_cast<float>(i / 16) * 2.0f, 0});
        auto& s = o.addComponent<bq::AudioSource>();
        auto& lp = o.addComponent<bq::AudioLowPassFilter>();
        // BareOpenAL::step computes this curve as 22000 - 20000 * d and the rolloff below as 1 -
        // d; change them together or the two sides no longer do the same work.
        lp.customCutoffCurve = bq::Curve::linear({{0, 22000}, {1, 2000}});
        s.clip = clip;
        s.loop = true;
        s.spatialBlend = 1;
        s.maxDistance = kMaxDistance;
        s.rolloffMode = bq::AudioRolloffMode::Custom;
        s.rolloffCurve = bq::Curve::linear({{0, 1}, {1, 0}});
        s.outputAudioMixerGroup = bq::AudioMixerGroup("GameplaySFX");
        s.Play();
        objects.push_back(&o);
    }
    return objects;
}

// Sources move, so every step recomputes gains and re-attaches changed filters.
float benchX(long frame, std::size_t i) { return static_cast<float>((frame + static_cast<long>(i)) % 20) - 10.0f; }

std::unique_ptr<bq::Engine> audioEngine() {
    bq::Log::setEchoToStderr(false);
    bq::EngineConfig config;
    config.allSystems = false;
    config.systems = {"AudioSystem"};
    return std::make_unique<bq::Engine>(config);
}

void BM_AudioStepWith64PositionalSources(benchmark::State& state) {
    const auto owner = audioEngine();
    bq::Engine& engine = *owner;
    bq::AudioSystem& audio = *engine.system<bq::AudioSystem>();
    const std::vector<bq::SceneObject*> objects = makeSources(engine);
    // An untimed frame, so that the first handling of the new sources stays out of the
    // measurement.
    engine.frame();
    long frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < objects.size(); ++i)
            objects[i]->transform().setPosition({benchX(frame, i), 0, 0});
        audio.step(bq::Time::kVirtualFrame);
        ++frame;
    }
    state.counters["playing"] = audio.playingSources();
}
BENCHMARK(BM_AudioStepWith64PositionalSources)->Unit(benchmark::kMicrosecond);

/// The same 64 voices on a second loopback device, driven straight through OpenAL as a careful
/// program would: each step sets what changed and mixes one frame.
struct BareOpenAL {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint buffer = 0;
    std::vector<ALuint> sources, filters;
    // gainHF holds the last gain set for each source, so step can skip unchanged filters; out is
    // the stereo mix, reused from step to step.
    std::vector<float> gainHF, out;

    explicit BareOpenAL(const bq::AudioClip& clip) {
        // A loopback device mixes only when asked for samples, so step decides when the work
        // happens and nothing waits for real playback.
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                                ALC_STEREO_SOFT,
                                ALC_FORMAT_TYPE_SOFT,
                                ALC_FLOAT_SOFT,
                                ALC_FREQUENCY,
                                bq::AudioDevice::kRate,
                                ALC_HRTF_SOFT,
                                ALC_FALSE,
                                0};
        context = alcCreateContext(device, attrs);
        alcMakeContextCurrent(context);
        // Distance attenuation is off, since step works out each gain itself.
        alDistanceModel(AL_NONE);
        std::vector<ALshort> pcm(clip.samples());
        // Float samples become 16-bit ones, cut toward zero: 0.5 gives 16383.
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<ALshort>(clip.data()->samples[i] * 32767.0f);
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2), clip.frequency());
        sources.resize(kSources);
        filters.resize(kSources);
        // No gain is negative, so -1 makes the first step set every source's filter state.
        gainHF.assign(kSources, -1);
        alGenSources(kSources, sources.data());
        alGenFilters(kSources, filters.data());
        for (int i = 0; i < kSources; ++i) {
            alFilteri(filters[i], AL_FILTER_TYPE, AL_FILTER_LOWPASS);
            alSourcei(sources[i], AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcei(sources[i], AL_BUFFER, static_cast<ALint>(buffer));
            alSourcei(sources[i], AL_LOOPING, AL_TRUE);
            alSourcePlay(sources[i]);
        }
    }
    ~BareOpenAL() {
        // The deletes act on the current context, so this one must be current first. Sources go
        // before the buffer, which cannot be deleted while attached to them, and the context is
        // released before it is destroyed.
        alcMakeContextCurrent(context);
        alDeleteSources(kSources, sources.data());
        alDeleteFilters(kSources, filters.data());
        alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }
    void step(long frame, float groupGain, int frames) {
        for (int i = 0; i < kSources; ++i) {
            // x runs from -10 to 9 and wraps after 20 steps, so d stays within 0 to 0.5. At x =
            // -10, d is 0.5: the gain is half the group's and the cutoff 12000.
            const float x = benchX(frame, static_cast<std::size_t>(i)), d = std::abs(x) / kMaxDistance;
            // The z of -5 affects only the direction of the sound, as d is taken from x alone.
            alSource3f(sources[i], AL_POSITION, x, 0, -5);
            alSourcef(sources[i], AL_GAIN, std::clamp(1 - d, 0.0f, 1.0f) * groupGain);
            const float g = bq::AudioLowPassFilter::gainHFForCutoff(22000 - 20000 * d);
            if (g == gainHF[i]) continue;
            gainHF[i] = g;
            // At full gain the filter would change nothing, so it is detached.
            if (g >= 1) {
                alSourcei(sources[i], AL_DIRECT_FILTER, AL_FILTER_NULL);
            } else {
                // A source keeps the filter's settings as they were when attached, so a new gain
                // is heard only after attaching it again.
                alFilterf(filters[i], AL_LOWPASS_GAINHF, g);
                alSourcei(sources[i], AL_DIRECT_FILTER, static_cast<ALint>(filters[i]));
            }
        }
        // Two floats a frame, for left and right; later steps of the same length reuse the
        // storage.
        out.resize(static_cast<std::size_t>(frames) * 2);
        alcRenderSamplesSOFT(device, out.data(), frames);
    }
};

// Both sides take turns within each iteration, so a machine that slows down slows both alike.
void BM_AudioStepAgainstBareOpenAL(benchmark::State& state) {
    const auto owner = audioEngine();
    bq::Engine& engine = *owner;
    bq::AudioSystem& audio = *engine.system<bq::AudioSystem>();
    // Taken before BareOpenAL is built, as its constructor makes its own context current.
    ALCcontext* ours = alcGetCurrentContext();
    const std::vector<bq::SceneObject*> objects = makeSources(engine);
    engine.frame();
    // Read once from our mixer, so the bare side applies the same group level.
    const float groupGain = audio.mixer().effect(audio.mixer().findGroup("GameplaySFX")).gain;
    BareOpenAL bare(benchClip());
    const int framesPerStep = static_cast<int>(bq::Time::kVirtualFrame * bq::AudioDevice::kRate);

    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, bareTime{};
    long frame = 0;
    for (auto _ : state) {
        // Switched before t0, so the bare time holds only its step.
        alcMakeContextCurrent(bare.context);
        const auto t0 = Clock::now();
        bare.step(frame, groupGain, framesPerStep);
        const auto t1 = Clock::now();
        alcMakeContextCurrent(ours);
        for (std::size_t i = 0; i < objects.size(); ++i)
            objects[i]->transform().setPosition({benchX(frame, i), 0, 0});
        audio.step(bq::Time::kVirtualFrame);
        const auto t2 = Clock::now();
        bareTime += t1 - t0;
        oursTime += t2 - t1;
        ++frame;
    }
    alcMakeContextCurrent(ours);
    const double n = static_cast<double>(state.iterations());
    const double oursUs = std::chrono::duration<double, std::micro>(oursTime).count() / n;
    const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / n;
    state.counters["ours_us"] = oursUs;
    state.counters["bare_us"] = bareUs;
    state.counters["ratio"] = oursUs / bareUs;
    // Exactly at the limit still counts as met: 50 us against 40 us gives 1.25.
    bq::bench::goal(state, "audio step vs bare OpenAL Soft", oursUs / bareUs, 1.25);
}
BENCHMARK(BM_AudioStepAgainstBareOpenAL)->Unit(benchmark::kMicrosecond);

} // namespace
