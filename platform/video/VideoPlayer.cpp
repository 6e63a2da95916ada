/*
 * Runs one decoder through its stages: a worker thread opens the clip and decodes the first
 * picture, the main thread adopts both, and update then decodes the pictures that have come due on
 * the clip's clock. Decoding and drawing meet in pixels_ and dirty_: decoding fills the buffer and
 * raises the flag, and lateUpdate copies it to a texture once a renderer exists. After
 * reportFailure, Play and Prepare do nothing.
 */
#include "platform/video/VideoPlayer.hpp"

#include <SDL.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/RendererLifetime.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/video/VideoDecoder.hpp"
#include "platform/video/VideoError.hpp"

namespace bq {

BQ_COMPONENT(VideoPlayer) {
    type.field("clip", &VideoPlayer::clip)
        .field("isLooping", &VideoPlayer::isLooping)
        .field("playOnAwake", &VideoPlayer::playOnAwake)
        .field("targetTexture", &VideoPlayer::targetTexture)
        .method("Prepare", &VideoPlayer::Prepare)
        .method("Play", &VideoPlayer::Play)
        .method("Pause", &VideoPlayer::Pause)
        .method("Stop", &VideoPlayer::Stop);
}

// Held by both the player and the worker. The thread captures this and the path but not the
// player, so it touches no component state. An empty error means success.
struct VideoPlayer::Job {
    std::atomic<bool> done{false};
    // Written by the worker before `done`, read by the main thread after it.
    std::unique_ptr<VideoDecoder> decoder;
    std::vector<std::uint8_t> first;
    std::string error;
};

namespace {
// A catch-up after a long hitch decodes at most this many pictures in one frame.
constexpr int kMaxPicturesPerFrame = 8;
} // namespace

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() {
    // Handles may no longer resolve here: only what this player owns is let go.
    if (worker_.joinable()) worker_.join();
    if (rendererSubscription_) RendererLifetime::destroying().unsubscribe(rendererSubscription_);
    if (texture_) SDL_DestroyTexture(texture_);
}

void VideoPlayer::start() {
    if (playOnAwake) Play();
}

void VideoPlayer::Prepare() {
    // Assigning to worker_ while it is still joinable would terminate the program, so a pending
    // job, an adopted clip or an earlier failure makes this call a no-op.
    if (prepared_ || failed_ || job_) return;
    const std::filesystem::path file =
        std::filesystem::path(clip).is_absolute() ? std::filesystem::path(clip) : Engine::current().asset(clip);
    if (clip.empty()) {
        reportFailure("field \"clip\" is empty");
        return;
    }
    job_ = std::make_shared<Job>();
    worker_ = std::thread([job = job_, file] {
        try {
            auto decoder = std::make_unique<VideoDecoder>(file);
            if (!decoder->next(job->first)) throw VideoError(file.string() + ": holds no picture");
            job->decoder = std::move(decoder);
        } catch (const std::exception& e) {
            job->error = e.what();
        }
        // Release pairs with the acquire in poll: once done reads true, the main thread also sees
        // decoder, first and error.
        job->done.store(true, std::memory_order_release);
    });
}

bool VideoPlayer::isPrepared() {
    poll(Engine::current().usesVirtualClock());
    return prepared_;
}

// With wait set, the join blocks until the worker ends, whatever done says; otherwise an
// unfinished job is left for a later call.
void VideoPlayer::poll(bool wait) {
    if (!job_) return;
    if (!wait && !job_->done.load(std::memory_order_acquire)) return;
    if (worker_.joinable()) worker_.join();
    adopt();
}

void VideoPlayer::adopt() {
    const std::shared_ptr<Job> job = std::move(job_);
    if (!job->error.empty()) {
        reportFailure(job->error);
        return;
    }
    decoder_ = std::move(job->decoder);
    pixels_ = std::move(job->first);
    width_ = decoder_->width();
    height_ = decoder_->height();
    frameRate_ = decoder_->frameRate();
    prepared_ = true;
    dirty_ = true;
    clock_ = 0;
    // The worker's picture counts as the first, so the second is due when the clock reaches 1 /
    // frameRate_.
    inLoop_ = shown_ = 1;
    playing_ = playWhenReady_;
}

void VideoPlayer::reportFailure(const std::string& what) {
    failed_ = true;
    playing_ = playWhenReady_ = false;
    Log::error("VideoPlayer on \"", gameObject().name(), "\": ", what);
}

void VideoPlayer::Play() {
    if (failed_) return;
    if (!prepared_) {
        playWhenReady_ = true;
        Prepare();
        return;
    }
    playing_ = true;
}

void VideoPlayer::Pause() {
    playing_ = false;
    playWhenReady_ = false;
}

void VideoPlayer::Stop() {
    Pause();
    if (!prepared_) return;
    try {
        decoder_->rewind();
        clock_ = 0;
        // Both counts start at 0 because decodeNext adds 1 to each, which leaves them as adopt
        // does.
        shown_ = 0;
        inLoop_ = 0;
        decodeNext();
    } catch (const VideoError& e) {
        reportFailure(e.what());
    }
}

void VideoPlayer::update() {
    poll(Engine::current().usesVirtualClock());
    if (playing_) advance(Time::deltaTime());
}

void VideoPlayer::advance(float seconds) {
    clock_ += seconds;
    try {
        // inLoop_ pictures of this loop are decoded, so the next is due at inLoop_ / frameRate_
        // seconds. At 30 a second with inLoop_ at 1 and clock_ at 0.11, the product 3.3 passes 1,
        // 2 and 3: three pictures are decoded and only the last is uploaded.
        for (int i = 0; i < kMaxPicturesPerFrame && playing_ && clock_ * frameRate_ >= static_cast<double>(inLoop_);
             ++i)
            decodeNext();
    } catch (const VideoError& e) {
        reportFailure(e.what());
    }
    // Past the catch-up limit the clip's clock waits for its pictures instead of racing ahead.
    if (playing_ && clock_ * frameRate_ > static_cast<double>(inLoop_) + 1)
        clock_ = static_cast<double>(inLoop_) / frameRate_;
}

void VideoPlayer::decodeNext() {
    if (decoder_->next(pixels_)) {
        ++inLoop_;
        ++shown_;
        dirty_ = true;
        return;
    }
    if (!isLooping) {
        playing_ = false;
        return;
    }
    decoder_->rewind();
    // Subtracting the loop's length keeps the overshoot: 90 pictures at 30 a second and a clock of
    // 3.01 leave 0.01. This needs inLoop_ before it is reset.
    clock_ -= static_cast<double>(inLoop_) / frameRate_;
    inLoop_ = 0;
    if (!decoder_->next(pixels_)) throw VideoError(decoder_->file().string() + ": holds no picture after a rewind");
    ++inLoop_;
    ++shown_;
    dirty_ = true;
}

void VideoPlayer::lateUpdate() {
    if (!dirty_) return;
    RenderSystem* render = Engine::current().system<RenderSystem>();
    if (SDL_Renderer* renderer = render ? render->renderer() : nullptr) upload(*renderer);
}

void VideoPlayer::upload(SDL_Renderer& renderer) {
    if (pixels_.empty()) return;
    if (texture_ && textureOwner_ != &renderer) releaseTexture();
    if (!texture_) {
        texture_ = SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (!texture_) {
            reportFailure(std::string("no texture for the video: ") + SDL_GetError());
            return;
        }
        textureOwner_ = &renderer;
        // SDL frees a renderer's textures along with it, so ours is let go first; otherwise
        // texture_ would dangle.
        rendererSubscription_ = RendererLifetime::destroying().subscribe([this](SDL_Renderer& r) {
            if (&r == textureOwner_) releaseTexture();
        });
    }
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), width_ * 4);
    dirty_ = false;
    if (RawImage* raw = targetTexture.get()) raw->setTexture(texture_);
}

void VideoPlayer::releaseTexture() {
    // The image may have been given another texture since, so only ours is withdrawn, and before
    // it is destroyed.
    if (RawImage* raw = targetTexture.get(); raw && raw->texture() == texture_) raw->setTexture(nullptr);
    if (rendererSubscription_) RendererLifetime::destroying().unsubscribe(rendererSubscription_);
    rendererSubscription_ = 0;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureOwner_ = nullptr;
    // Raising the flag again lets the next lateUpdate rebuild the texture from the pixels still
    // held.
    dirty_ = !pixels_.empty();
}

void VideoPlayer::onDestroy() {
    if (worker_.joinable()) worker_.join();
    job_.reset();
    releaseTexture();
}

} // namespace bq
