#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace bq {

/// Writes pictures to a video file: WebM with VP8 for a ".webm" name, Ogg with Theora for ".ogv".
/// The file appears only when `finish` succeeds; until then the pictures go to a ".part" file
/// beside it, so a failed run leaves an older clip of the same name as it was.
class VideoEncoder {
public:
    /// Whether `file`'s name says a kind of clip this encoder writes.
    [[nodiscard]] static bool supports(const std::filesystem::path& file);

    /// Throws `VideoError` naming the file. Odd sizes lose their last column or row.
    VideoEncoder(const std::filesystem::path& file, int width, int height, int framesPerSecond);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    /// Adds one picture of 32-bit pixels, bytes B, G, R, A in memory, `pitch` bytes a row.
    void add(const std::uint8_t* pixels, int pitch);
    /// Flushes, closes and moves the file into place; throws `VideoError`.
    void finish();

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] long frames() const { return frames_; }

private:
    [[noreturn]] void fail(const std::string& what, int code) const;
    void drain(bool flushing);
    void close();

    std::filesystem::path file_, part_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* stream_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scale_ = nullptr;
    int width_ = 0, height_ = 0;
    long frames_ = 0;
    bool headerWritten_ = false, finished_ = false;
};

} // namespace bq
