/*
 * Runs the real game binary with --video as a child process and decodes what it recorded. The
 * tests judge it by its exit status and by the clip it leaves in a temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

#include "platform/video/VideoDecoder.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// Returns the exit status, or -1 when the command did not exit normally. The output goes to
// out.txt in `dir`. `args` reaches the shell as it is, so callers quote their own paths.
int runGame(const std::string& args, const test::TempDir& dir) {
    const std::string cmd = std::string("'") + BONQUIL_GAME_BINARY + "' --headless --data-dir '" + dir.path().string() +
                            "' " + args + " >'" + (dir.path() / "out.txt").string() + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(VideoRecorder, ARunBecomesAClipOfEveryOtherFrameAtTheScreensSize) {
    test::TempDir dir;
    const auto clip = dir.path() / "run.webm";
    ASSERT_EQ(runGame("--scene " + std::string(BONQUIL_SOURCE_ASSETS) + "/scenes/ball2.json --frames 20 --window 160x96 "
                      "--video '" + clip.string() + "'", dir),
              0);
    VideoDecoder d(clip);
    EXPECT_EQ(d.width(), 160);
    EXPECT_EQ(d.height(), 96);
    EXPECT_NEAR(d.frameRate(), 30, 0.05); // WebM stores milliseconds
    std::vector<std::uint8_t> rgba;
    int pictures = 0;
    while (d.next(rgba))
        ++pictures;
    // The 20 frames of the run leave one picture for every two.
    EXPECT_EQ(pictures, 10);
}

TEST(VideoRecorder, ANameThatIsNoClipOrAMissingFolderIsRefusedAtOnce) {
    test::TempDir dir;
    EXPECT_EQ(runGame("--frames 5 --video '" + (dir.path() / "run.mp4").string() + "'", dir), 2);
    EXPECT_EQ(runGame("--frames 5 --video '" + (dir.path() / "nowhere" / "run.webm").string() + "'", dir), 2);
}

} // namespace
} // namespace bq
