/*
 * Runs the game binary headless with a video option, then decodes the clip or checks the exit
 * status.
 */
#include <gtest/gtest.h>

#include "platform/video/VideoDecoder.hpp"
#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

TEST(VideoRecorder, ARunBecomesAClipOfEveryOtherFrameAtTheScreensSize) {
    test::TempDir dir;
    const auto clip = dir.path() / "run.webm";
    const test::GameRun run =
        test::runHeadless(dir, {"--scene", std::string(BONQUIL_SOURCE_ASSETS) + "/scenes/ball2.json", "--frames", "20",
                                "--window", "160x96", "--video", clip.string()});
    ASSERT_EQ(run.status, 0) << run.output;
    VideoDecoder d(clip);
    EXPECT_EQ(d.width(), 160);
    EXPECT_EQ(d.height(), 96);
    EXPECT_NEAR(d.frameRate(), 30, 0.05); // WebM stores milliseconds
    std::vector<std::uint8_t> rgba;
    int pictures = 0;
    while (d.next(rgba))
        ++pictures;
    // Twenty frames with every other one kept make 20 / 2 = 10 pictures.
    EXPECT_EQ(pictures, 10);
}

TEST(VideoRecorder, ANameThatIsNoClipOrAMissingFolderIsRefusedAtOnce) {
    test::TempDir dir;
    // The first path has an existing folder but the wrong extension, the second the right
    // extension but no folder, so each fails for one reason only.
    for (const auto& clip : {dir.path() / "run.mp4", dir.path() / "nowhere" / "run.webm"})
        EXPECT_EQ(test::runHeadless(dir, {"--frames", "5", "--video", clip.string()}).status, 2) << clip;
}

} // namespace
} // namespace bq
