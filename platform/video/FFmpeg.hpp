#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace bq {

// Every FFmpeg function the video classes call, by library.
// clang-format off
#define BQ_FFMPEG_FUNCTIONS(X) \
    X(av_strerror) X(av_log_set_level) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) \
    X(av_frame_get_buffer) X(av_frame_make_writable) X(av_opt_set) \
    X(avcodec_alloc_context3) X(avcodec_free_context) X(avcodec_parameters_to_context) \
    X(avcodec_parameters_from_context) X(avcodec_open2) X(avcodec_receive_frame) X(avcodec_send_packet) \
    X(avcodec_flush_buffers) X(avcodec_find_encoder) X(avcodec_find_encoder_by_name) X(avcodec_send_frame) \
    X(avcodec_receive_packet) X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(av_packet_rescale_ts) \
    X(avformat_open_input) X(avformat_find_stream_info) X(av_find_best_stream) X(avformat_close_input) \
    X(av_guess_frame_rate) X(av_read_frame) X(av_seek_frame) X(avformat_seek_file) \
    X(avformat_alloc_output_context2) X(avformat_new_stream) X(avio_open) X(avformat_write_header) \
    X(av_interleaved_write_frame) X(av_write_trailer) X(avio_closep) X(avformat_free_context) \
    X(sws_getContext) X(sws_getCachedContext) X(sws_scale) X(sws_freeContext)
// clang-format on

/// FFmpeg's functions, from its libraries loaded the first time a clip is opened or recorded
/// rather than with the game: most runs play no clip, and a process without FFmpeg's hundred-odd
/// libraries mapped starts, and copies itself, faster (the level solver copies itself for every
/// place it tries).
struct FFmpeg {
#define BQ_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    BQ_FFMPEG_FUNCTIONS(BQ_FFMPEG_POINTER)
#undef BQ_FFMPEG_POINTER

    /// The functions, loaded once for the whole run (any thread). Throws VideoError, saying what
    /// is missing, when the libraries or a function cannot be found.
    [[nodiscard]] static const FFmpeg& get();
};

} // namespace bq
