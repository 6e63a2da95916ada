#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace bq {

/// Reads the pictures of a video file (WebM, Ogg and whatever else FFmpeg opens) one after the
/// other as RGBA pixels. Any thread may own one; it is not shared.
class VideoDecoder {
public:
    /// Opens the file and its first video stream; throws `VideoError` naming the file.
    explicit VideoDecoder(const std::filesystem::path& file);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// FFmpeg's own log lines only repeat what our errors say, with less context: silenced once.
    static void silenceLibraryLog();

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    /// Pictures per second, as the file states it (30 when it states none).
    [[nodiscard]] double frameRate() const { return frameRate_; }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

    /// Decodes the next picture into `rgba` (width x height x 4 bytes, rows top first).
    /// False at the end of the stream; throws `VideoError` when the file is damaged.
    bool next(std::vector<std::uint8_t>& rgba);
    /// Back to the first picture.
    void rewind();

private:
    [[noreturn]] void fail(const std::string& what, int code) const;
    bool receive(std::vector<std::uint8_t>& rgba);

    std::filesystem::path file_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scale_ = nullptr;
    int stream_ = -1;
    int width_ = 0, height_ = 0;
    double frameRate_ = 30;
    bool drained_ = false; // the demuxer is at its end and the decoder was told so
};

} // namespace bq
