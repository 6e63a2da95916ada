// The audio step with 64 playing positional sources: finished-sound checks, distance gains,
// mixer effects, low-pass filters and one frame of the mix on the loopback device.
#include <benchmark/benchmark.h>

#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioLowPassFilter.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"

namespace {

void BM_AudioStepWith64PositionalSources(benchmark::State& state) {
    bq::Log::setEchoToStderr(false);
    bq::EngineConfig config;
    config.allSystems = false;
    config.systems = {"AudioSystem"};
    bq::Engine engine(config);
    bq::AudioSystem& audio = *engine.system<bq::AudioSystem>();
    engine.activeScene().createObject("listener").addComponent<bq::AudioListener>();
    const bq::AudioClip clip = bq::AudioClip::fromRecipe(
        "bench", {{"loop", true}, {"length", 1.0}, {"wave", "triangle"}, {"freq", 220}, {"hold", 1.2}});
    std::vector<bq::SceneObject*> objects;
    for (int i = 0; i < 64; ++i) {
        bq::SceneObject& o = engine.activeScene().createObject("source");
        o.transform().setPosition({static_cast<float>(i % 16) - 8.0f, static_cast<float>(i / 16) * 2.0f, 0});
        auto& s = o.addComponent<bq::AudioSource>();
        auto& lp = o.addComponent<bq::AudioLowPassFilter>();
        lp.customCutoffCurve = bq::Curve::linear({{0, 22000}, {1, 2000}});
        s.clip = clip;
        s.loop = true;
        s.spatialBlend = 1;
        s.maxDistance = 20;
        s.rolloffMode = bq::AudioRolloffMode::Custom;
        s.rolloffCurve = bq::Curve::linear({{0, 1}, {1, 0}});
        s.outputAudioMixerGroup = bq::AudioMixerGroup("GameplaySFX");
        s.Play();
        objects.push_back(&o);
    }
    engine.frame();
    long frame = 0;
    for (auto _ : state) {
        // Sources move, so every step recomputes gains and re-attaches changed filters.
        for (std::size_t i = 0; i < objects.size(); ++i)
            objects[i]->transform().setPosition(
                {static_cast<float>((frame + static_cast<long>(i)) % 20) - 10.0f, 0, 0});
        audio.step(bq::Time::kVirtualFrame);
        ++frame;
    }
    state.counters["playing"] = audio.playingSources();
}
BENCHMARK(BM_AudioStepWith64PositionalSources)->Unit(benchmark::kMicrosecond);

} // namespace
