// The browser build carries no FFmpeg: the page's own <video> element decodes the clip, and each
// picture asked for is the element's current one, drawn into the game's texture, so the panel
// places, fades and layers it as it does natively. The element plays while pictures are asked for
// and pauses soon after they stop (a paused or hidden panel). The file's header alone gives the
// picture size and rate, so opening it needs nothing of the page's thread, which the player may be
// waiting on; pictures asked for off that thread, or before the element has one, are black.
#include "platform/video/VideoDecoder.hpp"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/video/VideoError.hpp"

namespace bq {

namespace {

// A Matroska header's element: its id (marker bits kept) and the size of its data.
struct Element {
    std::uint32_t id = 0;
    std::uint64_t size = 0;
    bool unknownSize = false;
};

class HeaderReader {
public:
    explicit HeaderReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    [[nodiscard]] std::size_t at() const { return at_; }
    void skip(std::uint64_t n) { at_ = n > bytes_.size() - at_ ? bytes_.size() : at_ + n; }

    bool element(Element& e) {
        std::uint64_t id = 0, size = 0;
        int idLength = 0, sizeLength = 0;
        if (!vint(id, idLength, true) || !vint(size, sizeLength, false)) return false;
        e.id = static_cast<std::uint32_t>(id);
        e.unknownSize = size == (std::uint64_t{1} << (7 * sizeLength)) - 1;
        e.size = size;
        return true;
    }

    std::uint64_t unsignedValue(std::uint64_t size) {
        std::uint64_t v = 0;
        for (std::uint64_t i = 0; i < size && at_ < bytes_.size(); ++i)
            v = (v << 8) | bytes_[at_++];
        return v;
    }

private:
    bool vint(std::uint64_t& value, int& length, bool keepMarker) {
        if (at_ >= bytes_.size() || bytes_[at_] == 0) return false;
        const std::uint8_t first = bytes_[at_];
        length = 1;
        while (!(first & (0x80 >> (length - 1))))
            ++length;
        if (length > 8 || at_ + length > bytes_.size()) return false;
        value = keepMarker ? first : first & (0xFF >> length);
        for (int i = 1; i < length; ++i)
            value = (value << 8) | bytes_[at_ + i];
        at_ += length;
        return true;
    }

    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

constexpr std::uint32_t kSegment = 0x18538067, kTracks = 0x1654AE6B, kTrackEntry = 0xAE, kVideo = 0xE0;
constexpr std::uint32_t kPixelWidth = 0xB0, kPixelHeight = 0xBA, kDefaultDuration = 0x23E383;

// The first video track's picture size and picture length (nanoseconds, 0 when unstated).
void readHeader(const std::vector<std::uint8_t>& bytes, int& width, int& height, std::uint64_t& frameNs) {
    HeaderReader r(bytes);
    Element e;
    std::size_t trackEnd = 0;
    while (r.element(e)) {
        const bool container = e.id == kSegment || e.id == kTracks || e.id == kTrackEntry || e.id == kVideo;
        if (e.id == kTrackEntry) {
            if (width > 0 && height > 0) return;
            frameNs = 0;
            trackEnd = r.at() + e.size;
        }
        if (container) continue;
        if (e.unknownSize) return;
        if (e.id == kPixelWidth)
            width = static_cast<int>(r.unsignedValue(e.size));
        else if (e.id == kPixelHeight)
            height = static_cast<int>(r.unsignedValue(e.size));
        else if (e.id == kDefaultDuration)
            frameNs = r.unsignedValue(e.size);
        else
            r.skip(e.size);
        if (width > 0 && height > 0 && r.at() >= trackEnd) return;
    }
}

} // namespace

// The page's side: one element per decoder, keyed by the decoder's address.
EM_JS(void, bonquil_clip_open, (std::uintptr_t key, const char* file), {
    var bytes = FS.readFile(UTF8ToString(file));
    var video = document.createElement("video");
    video.className = "bonquil-clip";
    // Out of sight but in the page: a detached or undisplayed element may be left undecoded.
    video.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;pointer-events:none";
    video.muted = true;
    video.playsInline = true;
    video.preload = "auto";
    video.src = URL.createObjectURL(new Blob([bytes], {
        type:
            "video/webm"
    }));
    document.body.appendChild(video);
    var clip = {video : video, asked : 0, canvas : document.createElement("canvas")};
    clip.idle = setInterval(
        function() {
            if (!video.paused && performance.now() - clip.asked > 250) video.pause();
        },
        100);
    Module.bonquilClips = Module.bonquilClips || {};
    Module.bonquilClips[key] = clip;
});

// 1: a picture was copied; 0: none yet (the one before stays); -1: the clip is at its end; -2: the
// browser cannot decode it.
EM_JS(int, bonquil_clip_picture, (std::uintptr_t key, std::uint8_t* rgba, int width, int height), {
    var clip = Module.bonquilClips[key];
    var video = clip.video;
    clip.asked = performance.now();
    if (video.error) return -2;
    if (video.ended) return -1;
    if (video.paused) video.play().catch(function(){});
    if (video.readyState < 2) return 0;
    var canvas = clip.canvas;
    if (canvas.width != width || canvas.height != height) {
        canvas.width = width;
        canvas.height = height;
        clip.context = canvas.getContext("2d", {willReadFrequently : true});
    }
    clip.context.drawImage(video, 0, 0, width, height);
    HEAPU8.set(clip.context.getImageData(0, 0, width, height).data, rgba);
    return 1;
});

EM_JS(void, bonquil_clip_rewind, (std::uintptr_t key), {
    var clip = Module.bonquilClips[key];
    if (clip) clip.video.currentTime = 0;
});

EM_JS(void, bonquil_clip_close, (std::uintptr_t key), {
    var clip = Module.bonquilClips[key];
    if (!clip) return;
    clearInterval(clip.idle);
    clip.video.pause();
    URL.revokeObjectURL(clip.video.src);
    clip.video.remove();
    delete Module.bonquilClips[key];
});

VideoDecoder::VideoDecoder(const std::filesystem::path& file) : file_(file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw VideoError(file.string() + ": cannot be opened as a video");
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::uint64_t frameNs = 0;
    readHeader(bytes, width_, height_, frameNs);
    if (width_ <= 0 || height_ <= 0 || width_ > 8192 || height_ > 8192)
        throw VideoError(file.string() + ": has no video track with a possible picture size");
    if (frameNs > 0) frameRate_ = 1e9 / static_cast<double>(frameNs);
}

VideoDecoder::~VideoDecoder() {
    // The element exists once a picture was asked for on the page's thread, which also destroys.
    if (stream_ >= 0 && emscripten_is_main_browser_thread()) bonquil_clip_close(reinterpret_cast<std::uintptr_t>(this));
}

void VideoDecoder::silenceLibraryLog() {}

bool VideoDecoder::next(std::vector<std::uint8_t>& rgba) {
    const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    if (rgba.size() != size) rgba.assign(size, 0);
    if (!emscripten_is_main_browser_thread()) {
        for (std::size_t i = 3; i < size; i += 4)
            rgba[i] = 0xFF;
        return true;
    }
    const auto key = reinterpret_cast<std::uintptr_t>(this);
    if (stream_ < 0) {
        bonquil_clip_open(key, file_.c_str());
        stream_ = 0; // the page holds this decoder's element
    }
    const int got = bonquil_clip_picture(key, rgba.data(), width_, height_);
    if (got == -2) throw VideoError(file_.string() + ": the browser cannot decode it");
    return got >= 0;
}

void VideoDecoder::rewind() {
    if (stream_ >= 0 && emscripten_is_main_browser_thread())
        bonquil_clip_rewind(reinterpret_cast<std::uintptr_t>(this));
}

} // namespace bq
