/*
 * Opens FFmpeg's shared libraries at run time and fills a table of function pointers, which the
 * video classes call through `FFmpeg::get`. `load` does the work once and records the first
 * problem as text instead of throwing; `get` turns that text into an exception for each caller.
 */
#include "platform/video/FFmpeg.hpp"

#include <dlfcn.h>

#include <string>

#include "platform/video/VideoError.hpp"

namespace bq {
namespace {

struct Loaded {
    FFmpeg functions;
    std::string error; // empty when every function was found
};

Loaded load() {
    Loaded out;
    // The versions the game was built against, so a library of another major version is not taken.
    const std::string names[] = {
        "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR),
        "libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR),
        "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR),
        "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR),
    };
    void* handles[std::size(names)] = {};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        // The libraries the others depend on are opened first. `RTLD_NOW` makes an unresolved
        // symbol fail here, not in the middle of a clip. The handles are never closed, because the
        // function pointers lead into the libraries.
        handles[i] = ::dlopen(names[i].c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            const char* why = ::dlerror();
            out.error = "video support is missing: " + (why ? std::string(why) : names[i] + " cannot be loaded");
            return out;
        }
    }
    auto find = [&](const char* name) -> void* {
        for (void* h : handles)
            if (void* f = ::dlsym(h, name)) return f;
        return nullptr;
    };
// Each pointer takes its type from FFmpeg's own declaration. The search goes on after a missing
// function, but only the first missing name is reported.
#define BQ_FFMPEG_FIND(name)                                                                                           \
    if (void* f = find(#name)) {                                                                                       \
        out.functions.name = reinterpret_cast<decltype(&::name)>(f);                                                   \
    } else if (out.error.empty()) {                                                                                    \
        out.error = std::string("video support is missing: FFmpeg has no ") + #name;                                   \
    }
    BQ_FFMPEG_FUNCTIONS(BQ_FFMPEG_FIND)
#undef BQ_FFMPEG_FIND
    return out;
}

} // namespace

const FFmpeg& FFmpeg::get() {
    // A local static is initialised once even when threads race for it. A failed load is kept too:
    // later calls throw the same error without trying again.
    static const Loaded loaded = load();
    if (!loaded.error.empty()) throw VideoError(loaded.error);
    return loaded.functions;
}

} // namespace bq
