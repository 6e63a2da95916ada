/*
 * Turns a headless run into a clip: the constructor reads the options and opens the encoder,
 * afterLateUpdate asks for a draw on the frames to be kept, draw hands the picture to the encoder,
 * and shutdown completes the file. A null encoder_ means there is no recording, whether none was
 * asked for or it failed, and the later hooks then do nothing.
 */
#include "platform/video/VideoRecorder.hpp"

#include <filesystem>

#include <SDL.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/video/VideoEncoder.hpp"
#include "platform/video/VideoError.hpp"

namespace bq {

BQ_SYSTEM(VideoRecorder, 1100); // after the render system has drawn the frame

BQ_OPTION("--video", "FILE", "with --headless: record the frames the run draws as a clip (.webm VP8 or .ogv Theora)",
          [](const std::string& v) -> std::optional<std::string> {
              if (!VideoEncoder::supports(v)) return "a clip's name must end in .webm or .ogv";
              const std::filesystem::path dir = std::filesystem::path(v).parent_path();
              // A bare file name has an empty parent path and passes; a named folder must already
              // exist.
              if (!dir.empty() && !std::filesystem::is_directory(dir)) return "no folder " + dir.string();
              return std::nullopt;
          });

BQ_OPTION("--video-from", "N", "with --video: the first frame to record (1 is the first)", CommandLine::positiveInt);

VideoRecorder::VideoRecorder(Engine& engine) : engine_(engine) {
    const Options& o = engine.config().options;
    if (!o.has("--video")) {
        if (o.has("--video-from")) Log::warning("--video-from without --video does nothing");
        return;
    }
    from_ = o.intValue("--video-from", 1);
    if (!engine.headless()) {
        Log::error("--video records headless runs only: add --headless");
        engine.quit(2);
        return;
    }
    try {
        encoder_ = std::make_unique<VideoEncoder>(o.value("--video"), engine.screenWidth(), engine.screenHeight(),
                                                  kFramesPerSecond);
    } catch (const VideoError& e) {
        Log::error("--video: ", e.what());
        engine.quit(1);
    }
}

VideoRecorder::~VideoRecorder() = default;

// Counted from from_, so the first frame asked for is kept whether odd or even: 10 gives 10, 12,
// 14.
bool VideoRecorder::recorded(std::int64_t frame) const {
    // The virtual clock runs at 60 frames a second; every other one makes 30 pictures a second.
    return frame >= from_ && (frame - from_) % 2 == 0;
}

void VideoRecorder::afterLateUpdate() {
    if (encoder_ && !finished_ && recorded(Time::frameCount())) engine_.requestDraw();
}

void VideoRecorder::draw() {
    if (!encoder_ || finished_ || !recorded(Time::frameCount())) return;
    const RenderSystem* render = engine_.system<RenderSystem>();
    SDL_Surface* picture = render ? render->copyPicture() : nullptr;
    if (!picture) return;
    try {
        // The encoder gets only a pointer and a pitch, so a picture smaller than the clip would be
        // read past its end; it is left out instead.
        if (picture->w >= encoder_->width() && picture->h >= encoder_->height()) {
            encoder_->add(static_cast<const std::uint8_t*>(picture->pixels), picture->pitch);
            ++written_;
        }
    } catch (const VideoError& e) {
        Log::error("--video: ", e.what());
        encoder_.reset();
    }
    // The catch above does not return, so the copy is freed after a VideoError too.
    SDL_FreeSurface(picture);
}

void VideoRecorder::shutdown() {
    if (!encoder_ || finished_) return;
    // Set before finish, so a second call does not finish again even if the first one threw.
    // encoder_ stays, because report still reads the size from it.
    finished_ = true;
    try {
        encoder_->finish();
        Log::info("video: ", written_, " pictures of ", encoder_->width(), " x ", encoder_->height(), " written");
    } catch (const VideoError& e) {
        Log::error("--video: ", e.what());
    }
}

void VideoRecorder::report(nlohmann::json& r) const {
    if (encoder_) r["video"] = {{"pictures", written_}, {"width", encoder_->width()}, {"height", encoder_->height()}};
}

} // namespace bq
