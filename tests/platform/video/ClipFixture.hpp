#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/video/VideoEncoder.hpp"

namespace bq::test {

/// Writes a clip whose picture n is one flat grey of level 20 n, so a decoded picture tells
/// which one it is.
inline void makeClip(const std::filesystem::path& file, int width, int height, int frames, int fps = 30) {
    VideoEncoder encoder(file, width, height, fps);
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width) * height * 4);
    for (int n = 0; n < frames; ++n) {
        const auto level = static_cast<std::uint8_t>(20 * n % 240);
        for (std::size_t i = 0; i < bgra.size(); i += 4) {
            bgra[i] = bgra[i + 1] = bgra[i + 2] = level;
            bgra[i + 3] = 255;
        }
        encoder.add(bgra.data(), width * 4);
    }
    encoder.finish();
}

/// The grey level in the middle of an RGBA picture.
inline int middleLevel(const std::vector<std::uint8_t>& rgba, int width, int height) {
    const std::size_t at = (static_cast<std::size_t>(height / 2) * width + width / 2) * 4;
    return rgba[at + 1];
}

} // namespace bq::test
