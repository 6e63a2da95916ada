#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace bq {

class RawImage;
class VideoDecoder;

/// Plays a video file into a raw image. `Prepare` opens the clip and decodes its first picture on
/// a worker thread; `isPrepared` turns true on the main thread once that picture is ready. Playback
/// runs on scaled game time at the clip's own frame rate, so a headless run shows the same
/// picture at the same frame every time; on the virtual clock the first frame or poll after
/// `Prepare` waits for the worker for the same reason. A clip that cannot be read logs one error and
/// never becomes prepared.
class VideoPlayer : public Component {
public:
    std::string clip;      // relative to the assets
    bool isLooping = true; // back to the first picture at the end
    bool playOnAwake = false;
    Handle<RawImage> targetTexture;

    VideoPlayer();
    ~VideoPlayer() override;

    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

    void Prepare();
    /// The first picture is ready (checks the worker; main thread only).
    [[nodiscard]] bool isPrepared();
    /// Starts or resumes; before preparation it prepares and starts once ready.
    void Play();
    void Pause();
    /// Stops and goes back to the first picture.
    void Stop();

    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] bool failed() const { return failed_; }
    /// Pictures shown since the last start of playback, loops included.
    [[nodiscard]] long framesShown() const { return shown_; }
    [[nodiscard]] double frameRate() const { return frameRate_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    /// The picture on show, RGBA, rows top first; empty before preparation.
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    [[nodiscard]] SDL_Texture* texture() const { return texture_; }

    /// Copies the picture on show into this player's texture for `renderer` (made on first use).
    void upload(SDL_Renderer& renderer);

private:
    struct Job; // the worker's hand-over
    void poll(bool wait);
    void adopt();
    void advance(float seconds);
    void decodeNext();
    void reportFailure(const std::string& what);
    void releaseTexture();

    std::shared_ptr<Job> job_;
    std::thread worker_;
    std::unique_ptr<VideoDecoder> decoder_;
    std::vector<std::uint8_t> pixels_;
    bool prepared_ = false, playing_ = false, playWhenReady_ = false, failed_ = false, dirty_ = false;
    double clock_ = 0; // seconds into the clip since the first picture
    long shown_ = 0, inLoop_ = 0;
    double frameRate_ = 0;
    int width_ = 0, height_ = 0;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* textureOwner_ = nullptr;
    int rendererSubscription_ = 0;
};

} // namespace bq
