/*
 * Drives a VideoPlayer frame by frame on the virtual clock and checks when it prepares, advances,
 * loops, pauses and fails. Each test builds a PlayerRig, calls the player as a game script would,
 * lets TestEngine run frames, then reads framesShown() and the grey level of the current picture.
 * The time scale is global state, so the rig sets it to 1 and the test that changes it puts it
 * back.
 */
#include <gtest/gtest.h>

#include "ClipFixture.hpp"
#include "platform/core/Time.hpp"
#include "platform/video/VideoPlayer.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

/// A player on a 12-picture clip of 30 pictures a second, in an engine with no systems.
struct PlayerRig {
    test::TestEngine t;
    test::TempDir clips;
    VideoPlayer* player = nullptr;

    // An empty `clip` means the file just written; another value replaces it, which is how a test
    // gets a name that cannot be opened.
    explicit PlayerRig(const std::string& clip = "") {
        const auto file = clips.path() / "clip.webm";
        test::makeClip(file, 64, 48, 12);
        player = &t.make("Video").addComponent<VideoPlayer>();
        player->clip = clip.empty() ? file.string() : clip;
        Time::setTimeScale(1);
    }
    int level() const { return test::middleLevel(player->pixels(), player->width(), player->height()); }
};

TEST(VideoPlayer, IsPreparedOnlyOnceItsFirstPictureIsReady) {
    PlayerRig r;
    EXPECT_FALSE(r.player->isPrepared());
    EXPECT_TRUE(r.player->pixels().empty());
    r.player->Prepare();
    EXPECT_TRUE(r.player->isPrepared());
    EXPECT_EQ(r.player->width(), 64);
    EXPECT_EQ(r.player->height(), 48);
    EXPECT_EQ(r.player->pixels().size(), 64u * 48u * 4u);
    EXPECT_NEAR(r.level(), 0, 12);
    EXPECT_FALSE(r.player->isPlaying());
}

TEST(VideoPlayer, PlaysAtTheClipsRateOnTheGameClockAndLoops) {
    PlayerRig r;
    r.player->Play(); // before preparation: starts once prepared
    r.t.frames(1);
    ASSERT_TRUE(r.player->isPrepared());
    ASSERT_TRUE(r.player->isPlaying());
    r.t.seconds(0.2f); // 6 pictures of 1/30 s after the first
    EXPECT_NEAR(r.player->framesShown(), 7, 1);
    r.t.seconds(0.3f); // past the twelfth: the loop begins again
    // Half a second in all is 15 steps of 1/30 s after the first picture, so 16. The count runs on
    // through the loop: 16 is the fourth picture of the second round, with a level of about 60.
    EXPECT_NEAR(r.player->framesShown(), 16, 1);
    EXPECT_LT(r.level(), 100) << "back among the first pictures";

    r.player->Pause();
    const long paused = r.player->framesShown();
    r.t.seconds(0.5f);
    EXPECT_EQ(r.player->framesShown(), paused);

    r.player->Play();
    Time::setTimeScale(0);
    // seconds() counts unscaled time, so the frames still run while the scale is 0.
    r.t.seconds(0.5f);
    EXPECT_EQ(r.player->framesShown(), paused) << "a paused game holds the clip";
    Time::setTimeScale(1);
}

TEST(VideoPlayer, WithoutLoopingStopsOnTheLastPicture) {
    PlayerRig r;
    r.player->isLooping = false;
    r.player->Play();
    r.t.seconds(1.0f);
    EXPECT_FALSE(r.player->isPlaying());
    EXPECT_EQ(r.player->framesShown(), 12);
    // The twelfth picture has index 11 and so level 220.
    EXPECT_NEAR(r.level(), 220, 12);
}

TEST(VideoPlayer, AClipThatCannotBeReadSaysSoOnceAndIsNeverPrepared) {
    test::LogCapture log;
    PlayerRig r("no/such/clip.webm");
    r.player->Prepare();
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(r.player->isPrepared());
        // Asking again every frame must not log the same failure again.
        r.player->Prepare();
        r.player->Play();
        r.t.frames(1);
    }
    EXPECT_TRUE(r.player->failed());
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("no/such/clip.webm"));
}

} // namespace
} // namespace bq
