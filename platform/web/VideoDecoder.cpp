// The browser build carries no FFmpeg: a clip is refused as one that cannot be opened, which the
// video player already handles (it logs once and never becomes prepared).
#include "platform/video/VideoDecoder.hpp"

#include "platform/video/VideoError.hpp"

namespace bq {

VideoDecoder::VideoDecoder(const std::filesystem::path& file) : file_(file) {
    throw VideoError(file.string() + ": clips are not played in the browser build");
}

VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::silenceLibraryLog() {}

bool VideoDecoder::next(std::vector<std::uint8_t>&) { return false; }

void VideoDecoder::rewind() {}

} // namespace bq
