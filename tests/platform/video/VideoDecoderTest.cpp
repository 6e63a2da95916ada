/*
 * Writes small clips with the encoder and reads them back with the decoder, then checks how both
 * refuse or clean up. The clips come from makeClip, whose grey levels tie a decoded picture to its
 * index. Every test works in its own TempDir, so its files go when the test ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ClipFixture.hpp"
#include "platform/video/VideoDecoder.hpp"
#include "platform/video/VideoError.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

class VideoRoundTrip : public testing::TestWithParam<const char*> {};

TEST_P(VideoRoundTrip, AClipDecodesBackWithItsPicturesSizeAndRate) {
    test::TempDir dir;
    const auto file = dir.path() / (std::string("clip") + GetParam());
    test::makeClip(file, 64, 48, 12);
    VideoDecoder d(file);
    EXPECT_EQ(d.width(), 64);
    EXPECT_EQ(d.height(), 48);
    EXPECT_NEAR(d.frameRate(), 30, 0.01);
    std::vector<std::uint8_t> rgba;
    int pictures = 0;
    while (d.next(rgba)) {
        ASSERT_EQ(rgba.size(), 64u * 48u * 4u);
        // Picture n was written at level 20 n, so picture 5 should read about 100. The tolerance
        // of 12 leaves room for lossy coding but stays below the step of 20 between neighbours.
        EXPECT_NEAR(test::middleLevel(rgba, 64, 48), 20 * pictures, 12) << "picture " << pictures;
        ++pictures;
    }
    EXPECT_EQ(pictures, 12);
    d.rewind();
    ASSERT_TRUE(d.next(rgba));
    EXPECT_NEAR(test::middleLevel(rgba, 64, 48), 0, 12) << "a rewind starts from the first picture";
}

INSTANTIATE_TEST_SUITE_P(Video, VideoRoundTrip, testing::Values(".webm", ".ogv"));

TEST(VideoDecoder, AMissingOrDamagedClipNamesTheFile) {
    test::TempDir dir;
    const auto junk = dir.path() / "junk.webm";
    // The name ends in .webm but the content is text, so opening has to fail on what is inside.
    std::ofstream(junk) << "this is not a video at all, only some text in a file";
    for (const auto& file : {dir.path() / "missing.webm", junk}) {
        try {
            VideoDecoder d(file);
            ADD_FAILURE() << file << " opened";
        } catch (const VideoError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
}

TEST(VideoEncoder, AnUnfinishedClipLeavesTheOlderFileAsItWas) {
    test::TempDir dir;
    const auto file = dir.path() / "clip.webm";
    std::ofstream(file) << "older";
    {
        // The encoder is destroyed here without finish(), which must neither replace the older
        // file nor leave the .part file behind.
        VideoEncoder e(file, 32, 32, 30);
        std::vector<std::uint8_t> black(32 * 32 * 4, 0);
        e.add(black.data(), 32 * 4);
    }
    std::ifstream in(file);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "older");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
    EXPECT_THROW(VideoEncoder(dir.path() / "clip.mp4", 32, 32, 30), VideoError);
}

} // namespace
} // namespace bq
