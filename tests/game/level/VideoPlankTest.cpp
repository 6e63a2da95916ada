/*
 * Moves a ball in and out of reach of a video plank and checks when its panel and caption show,
 * then compares the clips of two levels. The rig writes a small clip to a temporary folder, loads
 * the scene and points the panel's player at that clip. Tests then alternate ballTo with stretches
 * of simulated time and read the alpha of the canvas groups. The first play waits 2 s from the
 * visit that asked for it, and leaving calls it off.
 */
#include <gtest/gtest.h>

#include "../../platform/video/ClipFixture.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/level/InfoPlank.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/video/VideoDecoder.hpp"
#include "platform/video/VideoPlayer.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

/// tests/data/level/info_planks.json: the video plank at x 20, its first play 2 s late.
class VideoPlankRig {
public:
    VideoPlankRig() : t_({"PhysicsSystem"}) {
        const auto clip = clips_.path() / "tutorial.webm";
        test::makeClip(clip, 64, 48, 12);
        // The time scale is static and outlives a test, so it is set back to 1 before any delay is
        // measured.
        Time::setTimeScale(1);
        t_.engine().loadSceneNow(std::filesystem::path(BONQUIL_TEST_DATA) / "level/info_planks.json");
        // Set after loading, as the player exists only then, and before the first frames run.
        find("VideoPanel").getComponent<VideoPlayer>()->clip = clip.string();
        t_.frames(2);
    }
    test::TestEngine& t() { return t_; }
    SceneObject& find(const char* name) { return *t_.engine().find(name); }
    float panelAlpha() { return find("VideoPanel").getComponent<CanvasGroup>()->alpha(); }
    float captionAlpha() { return find("Caption").getComponent<CanvasGroup>()->alpha(); }
    // The three frames let the move take effect. They also add 0.05 s to the times counted in the
    // tests.
    void ballTo(float x) {
        find("Ball").transform().setPosition({x, 0, 0});
        t_.frames(3);
    }

private:
    // Declared before the engine and so destroyed after it: the clip's folder is still there while
    // the engine shuts down.
    test::TempDir clips_;
    test::TestEngine t_;
};

TEST(VideoPlank, LeavingDuringTheFirstPlayDelayKeepsThePanelAway) {
    VideoPlankRig r;
    r.ballTo(20);
    r.t().seconds(0.5f);
    r.ballTo(-10);
    EXPECT_EQ(r.panelAlpha(), 0) << "a panel that never showed does not flash as the ball leaves";
    EXPECT_EQ(r.captionAlpha(), 0);
    r.t().seconds(4);
    EXPECT_EQ(r.panelAlpha(), 0) << "the pending play must not fade the panel in once the ball has gone";
    EXPECT_EQ(r.captionAlpha(), 0);

    // The first play has not happened, so the next visit waits the delay, then shows the panel.
    r.ballTo(20);
    // About 1.55 s into this visit the delay is still running. The next 1.2 s take it to 2.75 s,
    // which leaves time for the fade.
    r.t().seconds(1.5f);
    EXPECT_EQ(r.panelAlpha(), 0);
    r.t().seconds(1.2f);
    EXPECT_NEAR(r.panelAlpha(), 1, 0.05f);
    // The default of -1 would show up here if the key had never been written.
    EXPECT_EQ(r.t().engine().prefs().getInt(PrefsKeys::IsFirstTimeLoadingVideo, -1), 1);
}

TEST(VideoPlank, AReentryDuringTheDelayStartsOnePlayAndALeaveStillHidesIt) {
    VideoPlankRig r;
    r.ballTo(20);
    r.t().seconds(0.5f);
    r.ballTo(-10);
    r.ballTo(20);
    // About 2.45 s after the first visit began but only 1.85 s after the second. A play left over
    // from the first would already show the panel.
    r.t().seconds(1.8f); // past the first visit's delay, within the second's
    EXPECT_EQ(r.panelAlpha(), 0) << "the first visit's play was called off when the ball left";
    r.t().seconds(1);
    EXPECT_NEAR(r.panelAlpha(), 1, 0.05f);
    r.ballTo(-10);
    r.t().seconds(1);
    EXPECT_EQ(r.panelAlpha(), 0);
}

// Level 3 teaches the one-way bars: its plank plays a clip of its own, not level 1's shot.
TEST(VideoPlank, LevelThreesClipIsItsOwnLessonNotLevelOnesShot) {
    test::TestEngine t({"PhysicsSystem"});
    t.engine().loadSceneNow(std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "levels/level03.tmj");
    std::vector<VideoPlayer*> players;
    for (SceneObject* root : t.engine().activeScene().roots())
        root->getComponentsInChildren<VideoPlayer>(players, true);
    ASSERT_EQ(players.size(), 1u);
    const std::string tutorial = "video/tutorial.webm";
    EXPECT_NE(players[0]->clip, tutorial) << "the clip of level 1";
    VideoDecoder lesson(t.engine().asset(players[0]->clip)), first(t.engine().asset(tutorial));
    // Equal sizes make the frame comparison below one of pictures, not of dimensions.
    EXPECT_EQ(lesson.width(), first.width());
    EXPECT_EQ(lesson.height(), first.height());
    std::vector<std::uint8_t> a, b;
    ASSERT_TRUE(lesson.next(a));
    ASSERT_TRUE(first.next(b));
    EXPECT_NE(a, b);
}

} // namespace
} // namespace bq
