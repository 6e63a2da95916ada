/*
 * Decodes one video stream of a file into RGBA pictures, pulling them on demand. The constructor
 * opens the container, picks the stream and starts its decoder; `next` then alternates between
 * taking finished pictures through `receive` and feeding packets from the file until a picture
 * comes out or the stream ends. `drained_` links the two phases at the end of the file, and
 * `rewind` must reset it together with the decoder. Errors leave as exceptions through `fail`.
 */
#include "platform/video/VideoDecoder.hpp"

#include <mutex>

#include "platform/video/FFmpeg.hpp"
#include "platform/video/VideoError.hpp"

namespace bq {

namespace {
std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    FFmpeg::get().av_strerror(code, text, sizeof text);
    return text;
}
} // namespace

void VideoDecoder::silenceLibraryLog() {
    const FFmpeg& ff = FFmpeg::get(); // throws before the flag is set when FFmpeg is missing
    // The log level is one setting for the whole process, so one call covers every decoder and
    // encoder.
    static std::once_flag once;
    std::call_once(once, [&ff] { ff.av_log_set_level(AV_LOG_QUIET); });
}

void VideoDecoder::fail(const std::string& what, int code) const {
    // Only negative codes are FFmpeg errors and get its text appended; with zero or above the
    // message stands alone.
    throw VideoError(file_.string() + ": " + what + (code < 0 ? " (" + describe(code) + ")" : ""));
}

VideoDecoder::VideoDecoder(const std::filesystem::path& file) : file_(file) {
    silenceLibraryLog();
    // Cleans up whatever was made when a step below throws.
    struct Guard {
        // A constructor that throws never reaches the class's destructor, so this guard frees the
        // members instead. Those not made yet are still null, which the free functions accept.
        VideoDecoder* d;
        bool armed = true;
        ~Guard() {
            if (!armed) return;
            FFmpeg::get().sws_freeContext(d->scale_);
            FFmpeg::get().av_packet_free(&d->packet_);
            FFmpeg::get().av_frame_free(&d->frame_);
            FFmpeg::get().avcodec_free_context(&d->codec_);
            FFmpeg::get().avformat_close_input(&d->format_);
        }
    } guard{this};

    if (int e = FFmpeg::get().avformat_open_input(&format_, file.string().c_str(), nullptr, nullptr); e < 0)
        fail("cannot be opened as a video", e);
    if (int e = FFmpeg::get().avformat_find_stream_info(format_, nullptr); e < 0) fail("has no readable streams", e);
    const AVCodec* codec = nullptr;
    // Returns the stream's index, or a negative error, and also fills in the decoder that suits
    // it.
    stream_ = FFmpeg::get().av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) fail("has no video stream that can be decoded", stream_);
    AVStream* st = format_->streams[stream_];
    codec_ = FFmpeg::get().avcodec_alloc_context3(codec);
    if (!codec_) fail("out of memory for a decoder", -1);
    if (int e = FFmpeg::get().avcodec_parameters_to_context(codec_, st->codecpar); e < 0)
        fail("has unusable codec parameters", e);
    codec_->thread_count = 1; // pictures come out in the same order and time on every run
    if (int e = FFmpeg::get().avcodec_open2(codec_, codec, nullptr); e < 0) fail("its codec cannot be opened", e);
    width_ = codec_->width;
    height_ = codec_->height;
    // The upper limit bounds the output buffer: 8192 x 8192 x 4 bytes is 256 MiB.
    if (width_ <= 0 || height_ <= 0 || width_ > 8192 || height_ > 8192) fail("has an impossible picture size", -1);
    const AVRational rate = FFmpeg::get().av_guess_frame_rate(format_, st, nullptr);
    // A rate of 30000/1001 becomes about 29.97; an unknown one leaves the member's default in
    // place.
    if (rate.num > 0 && rate.den > 0) frameRate_ = av_q2d(rate);
    frame_ = FFmpeg::get().av_frame_alloc();
    packet_ = FFmpeg::get().av_packet_alloc();
    if (!frame_ || !packet_) fail("out of memory for a frame", -1);
    // From here on the destructor owns the cleanup.
    guard.armed = false;
}

VideoDecoder::~VideoDecoder() {
    FFmpeg::get().sws_freeContext(scale_);
    FFmpeg::get().av_packet_free(&packet_);
    FFmpeg::get().av_frame_free(&frame_);
    FFmpeg::get().avcodec_free_context(&codec_);
    FFmpeg::get().avformat_close_input(&format_);
}

bool VideoDecoder::receive(std::vector<std::uint8_t>& rgba) {
    const int e = FFmpeg::get().avcodec_receive_frame(codec_, frame_);
    // Neither is an error: `EAGAIN` asks for another packet, and `EOF` means a flushed decoder has
    // handed out its last picture.
    if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return false;
    if (e < 0) fail("a picture cannot be decoded", e);
    // `width_` and `height_` were given to the caller at opening, so pictures of another size are
    // refused, not rescaled.
    if (frame_->width != width_ || frame_->height != height_) {
        FFmpeg::get().av_frame_unref(frame_);
        fail("changes its picture size mid-stream", -1);
    }
    // Returns the same context while the format stays the same, or frees it and makes another, so
    // the result must replace `scale_`. Sizes match on both sides; only the pixel format is
    // converted.
    scale_ =
        FFmpeg::get().sws_getCachedContext(scale_, width_, height_, static_cast<AVPixelFormat>(frame_->format), width_,
                                           height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scale_) fail("its pixel format cannot be converted", -1);
    // Rows are packed without padding: 640 x 360 gives a stride of 2560 and 921600 bytes.
    rgba.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    std::uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {width_ * 4, 0, 0, 0};
    FFmpeg::get().sws_scale(scale_, frame_->data, frame_->linesize, 0, height_, dst, dstStride);
    FFmpeg::get().av_frame_unref(frame_);
    return true;
}

bool VideoDecoder::next(std::vector<std::uint8_t>& rgba) {
    // Finished pictures are taken before more is read, since one packet may yield none or several.
    for (;;) {
        if (receive(rgba)) return true;
        if (drained_) return false;
        const int r = FFmpeg::get().av_read_frame(format_, packet_);
        if (r == AVERROR_EOF) {
            // Makes the next empty `receive` final. Without it the loop would meet the end of the
            // file again and again.
            drained_ = true;
            FFmpeg::get().avcodec_send_packet(codec_, nullptr); // flush the pictures still held back
            continue;
        }
        if (r < 0) fail("cannot be read", r);
        if (packet_->stream_index == stream_) {
            const int s = FFmpeg::get().avcodec_send_packet(codec_, packet_);
            FFmpeg::get().av_packet_unref(packet_);
            if (s < 0 && s != AVERROR(EAGAIN)) fail("holds a damaged picture", s);
        } else {
            // Packets of other streams, such as sound, are dropped; each packet read must be
            // unreferenced before the next.
            FFmpeg::get().av_packet_unref(packet_);
        }
    }
}

void VideoDecoder::rewind() {
    // Asks for the key frame at or before timestamp 0 in the video stream. If that is refused, the
    // second call accepts any position up to 0, with no stream singled out.
    if (int e = FFmpeg::get().av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD); e < 0)
        if (int f = FFmpeg::get().avformat_seek_file(format_, -1, INT64_MIN, 0, 0, 0); f < 0)
            fail("cannot go back to its start", f);
    // Discards pictures from before the seek and ends the flushing state; a decoder left in that
    // state would keep reporting its end.
    FFmpeg::get().avcodec_flush_buffers(codec_);
    drained_ = false;
}

} // namespace bq
