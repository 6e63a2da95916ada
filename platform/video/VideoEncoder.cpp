/*
 * Records BGRA pictures into a WebM or Ogg clip. The constructor sets up container, encoder and
 * colour conversion and writes the header; each `add` converts a picture, sends it to the encoder
 * and lets `drain` write whatever packets are ready. `finish` flushes the encoder, writes the
 * trailer and renames the `.part` file to its final name, so that name never shows a half-written
 * clip. Without a successful `finish`, the destructor deletes the partial file.
 */
#include "platform/video/VideoEncoder.hpp"

#include <system_error>

#include "platform/video/FFmpeg.hpp"
#include "platform/video/VideoDecoder.hpp"
#include "platform/video/VideoError.hpp"

namespace bq {

namespace {
std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    FFmpeg::get().av_strerror(code, text, sizeof text);
    return text;
}

// Ties a file extension to its container, the encoder wanted by name, and the codec whose default
// encoder is used if that one is absent.
struct Kind {
    const char* extension;
    const char* muxer;
    const char* encoder;
    AVCodecID fallback;
};
constexpr Kind kKinds[] = {{".webm", "webm", "libvpx", AV_CODEC_ID_VP8},
                           {".ogv", "ogg", "libtheora", AV_CODEC_ID_THEORA}};

const Kind* kindOf(const std::filesystem::path& file) {
    for (const Kind& k : kKinds)
        if (file.extension() == k.extension) return &k;
    return nullptr;
}
} // namespace

bool VideoEncoder::supports(const std::filesystem::path& file) { return kindOf(file) != nullptr; }

void VideoEncoder::fail(const std::string& what, int code) const {
    throw VideoError(file_.string() + ": " + what + (code < 0 ? " (" + describe(code) + ")" : ""));
}

// Sizes are rounded down to even numbers, 641 to 640, because YUV 4:2:0 stores colour at half the
// width and height.
VideoEncoder::VideoEncoder(const std::filesystem::path& file, int width, int height, int framesPerSecond)
    : file_(file), part_(file.string() + ".part"), width_(width & ~1), height_(height & ~1) {
    VideoDecoder::silenceLibraryLog();
    const Kind* kind = kindOf(file);
    if (!kind) fail("a clip's name must end in .webm or .ogv", 0);
    if (width_ < 16 || height_ < 16 || framesPerSecond <= 0) fail("a clip needs at least 16 x 16 pixels", 0);
    try {
        // The muxer is named outright because FFmpeg could not guess it from a name ending in
        // `.part`.
        if (int e =
                FFmpeg::get().avformat_alloc_output_context2(&format_, nullptr, kind->muxer, part_.string().c_str());
            e < 0)
            fail("cannot make a container", e);
        const AVCodec* codec = FFmpeg::get().avcodec_find_encoder_by_name(kind->encoder);
        if (!codec) codec = FFmpeg::get().avcodec_find_encoder(kind->fallback);
        if (!codec) fail(std::string("no ") + kind->encoder + " encoder in this FFmpeg", 0);
        stream_ = FFmpeg::get().avformat_new_stream(format_, nullptr);
        codec_ = FFmpeg::get().avcodec_alloc_context3(codec);
        if (!stream_ || !codec_) fail("out of memory for an encoder", 0);
        codec_->width = width_;
        codec_->height = height_;
        // One tick lasts one picture, so timestamps are simply picture numbers.
        codec_->time_base = AVRational{1, framesPerSecond};
        codec_->framerate = AVRational{framesPerSecond, 1};
        codec_->pix_fmt = AV_PIX_FMT_YUV420P;
        // At most two seconds between key frames.
        codec_->gop_size = framesPerSecond * 2;
        // Widened before multiplying so large sizes do not overflow an int. 1280 x 720 at 30
        // pictures a second gives 3456000 bits a second.
        codec_->bit_rate = static_cast<int64_t>(width_) * height_ * framesPerSecond / 8; // ~0.12 bits a pixel
        codec_->thread_count = 1;
        // Some containers keep the codec's headers in their own header, not in the stream. The
        // encoder must know this before it is opened.
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // These are libvpx settings; the results are ignored, so an encoder without them carries
        // on with its own defaults.
        FFmpeg::get().av_opt_set(codec_->priv_data, "deadline", "good", 0);
        FFmpeg::get().av_opt_set(codec_->priv_data, "cpu-used", "4", 0);
        if (int e = FFmpeg::get().avcodec_open2(codec_, codec, nullptr); e < 0) fail("the encoder does not start", e);
        if (int e = FFmpeg::get().avcodec_parameters_from_context(stream_->codecpar, codec_); e < 0)
            fail("bad stream settings", e);
        // Only a request: writing the header may replace it, which is why `drain` rescales the
        // timestamps.
        stream_->time_base = codec_->time_base;
        if (int e = FFmpeg::get().avio_open(&format_->pb, part_.string().c_str(), AVIO_FLAG_WRITE); e < 0)
            fail("cannot be written", e);
        if (int e = FFmpeg::get().avformat_write_header(format_, nullptr); e < 0)
            fail("the container's header fails", e);
        headerWritten_ = true;
        frame_ = FFmpeg::get().av_frame_alloc();
        packet_ = FFmpeg::get().av_packet_alloc();
        if (!frame_ || !packet_) fail("out of memory for a frame", 0);
        frame_->format = codec_->pix_fmt;
        frame_->width = width_;
        frame_->height = height_;
        if (int e = FFmpeg::get().av_frame_get_buffer(frame_, 0); e < 0) fail("out of memory for a frame", e);
        scale_ = FFmpeg::get().sws_getContext(width_, height_, AV_PIX_FMT_BGRA, width_, height_, AV_PIX_FMT_YUV420P,
                                              SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scale_) fail("cannot convert the pictures", 0);
    } catch (...) {
        // The destructor does not run for a constructor that throws. The error code keeps a failed
        // removal from throwing in place of the original exception.
        close();
        std::error_code ignored;
        std::filesystem::remove(part_, ignored);
        throw;
    }
}

VideoEncoder::~VideoEncoder() {
    // The file is closed before it is removed. After `finish` this second `close` finds only null
    // pointers.
    close();
    if (!finished_) {
        std::error_code ignored;
        std::filesystem::remove(part_, ignored);
    }
}

void VideoEncoder::close() {
    // Freeing the format context does not close its file, so that comes first.
    if (format_ && format_->pb) FFmpeg::get().avio_closep(&format_->pb);
    FFmpeg::get().sws_freeContext(scale_);
    scale_ = nullptr;
    FFmpeg::get().av_packet_free(&packet_);
    FFmpeg::get().av_frame_free(&frame_);
    FFmpeg::get().avcodec_free_context(&codec_);
    FFmpeg::get().avformat_free_context(format_);
    format_ = nullptr;
}

void VideoEncoder::add(const std::uint8_t* pixels, int pitch) {
    // `close` nulls `codec_`, so calls after it do nothing.
    if (finished_ || !codec_) return;
    // The encoder may still hold the previous picture's buffer; this supplies a fresh one in that
    // case, so the picture is not overwritten while in use.
    if (int e = FFmpeg::get().av_frame_make_writable(frame_); e < 0) fail("out of memory for a frame", e);
    const std::uint8_t* src[4] = {pixels, nullptr, nullptr, nullptr};
    // `pitch` is the byte distance between source rows and may exceed width x 4. A column or row
    // lost to rounding is never read.
    const int srcStride[4] = {pitch, 0, 0, 0};
    FFmpeg::get().sws_scale(scale_, src, srcStride, 0, height_, frame_->data, frame_->linesize);
    // At 30 pictures a second, number 45 is shown at 1.5 seconds.
    frame_->pts = frames_++;
    if (int e = FFmpeg::get().avcodec_send_frame(codec_, frame_); e < 0) fail("a picture cannot be encoded", e);
    drain(false);
}

void VideoEncoder::drain(bool flushing) {
    for (;;) {
        const int e = FFmpeg::get().avcodec_receive_packet(codec_, packet_);
        // `EAGAIN` means the encoder wants another picture before it gives more packets; `EOF`
        // means it has been flushed completely.
        if (e == AVERROR(EAGAIN) || (flushing && e == AVERROR_EOF)) return;
        if (e == AVERROR_EOF) return;
        if (e < 0) fail("a picture cannot be encoded", e);
        // From encoder ticks to container ticks: 45 at 1/30 second becomes 1500 where the
        // container counts milliseconds, as WebM does.
        FFmpeg::get().av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        const int w = FFmpeg::get().av_interleaved_write_frame(format_, packet_);
        FFmpeg::get().av_packet_unref(packet_);
        if (w < 0) fail("cannot be written", w);
    }
}

void VideoEncoder::finish() {
    if (finished_ || !codec_) return;
    // A null picture starts the flush; the encoder then releases the packets it was holding back.
    if (int e = FFmpeg::get().avcodec_send_frame(codec_, nullptr); e < 0) fail("the encoder cannot be flushed", e);
    drain(true);
    if (headerWritten_)
        if (int e = FFmpeg::get().av_write_trailer(format_); e < 0) fail("the container's end fails", e);
    // The file must be closed before the rename so that all buffered bytes are in it.
    close();
    std::error_code ec;
    std::filesystem::rename(part_, file_, ec);
    if (ec) fail("cannot be moved into place: " + ec.message(), 0);
    // Set last: if the rename fails, the destructor still removes the partial file.
    finished_ = true;
}

} // namespace bq
