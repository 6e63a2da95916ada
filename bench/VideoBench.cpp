// Decoding and uploading one picture of the tutorial clip at its own size, into a texture of
// the headless software renderer, as the video plank does every 1/30 s while it plays.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/video/VideoDecoder.hpp"

namespace {

void BM_TutorialClipPictureDecodedAndUploaded(benchmark::State& state) {
    bq::Log::setEchoToStderr(false);
    bq::EngineConfig config;
    config.allSystems = false;
    config.systems = {"RenderSystem"};
    bq::Engine engine(config);
    SDL_Renderer* renderer = engine.system<bq::RenderSystem>()->renderer();
    bq::VideoDecoder clip(engine.asset("video/tutorial.webm"));
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, clip.width(), clip.height());
    std::vector<std::uint8_t> rgba;
    for (auto _ : state) {
        if (!clip.next(rgba)) {
            state.PauseTiming();
            clip.rewind();
            state.ResumeTiming();
            clip.next(rgba);
        }
        SDL_UpdateTexture(texture, nullptr, rgba.data(), clip.width() * 4);
        benchmark::DoNotOptimize(rgba.data());
    }
    state.SetLabel(std::to_string(clip.width()) + "x" + std::to_string(clip.height()));
    SDL_DestroyTexture(texture);
}
BENCHMARK(BM_TutorialClipPictureDecodedAndUploaded)->Unit(benchmark::kMicrosecond);

} // namespace
