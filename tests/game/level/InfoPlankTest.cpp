/*
 * Runs the hint planks of a small scene by moving the ball on and off them and reading opacity,
 * active flags, player state and the saved first-play flag as virtual time passes. PlankRig loads
 * the scene, points the video panel at a clip made on the spot and keeps hold of the text plank's
 * hint and arrow. Each test first runs two frames so that the scene starts, then moves the ball
 * and checks values at set moments of the fades. The ball at x = 0 is on the text plank, at 20 on
 * the video plank and at -10 on neither.
 */
#include <gtest/gtest.h>

#include "../../platform/video/ClipFixture.hpp"
#include "game/common/PrefsKeys.hpp"
#include "game/level/InfoPlank.hpp"
#include "game/level/VideoDelay.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/video/VideoPlayer.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// Length of one simulated frame. Since ballTo() itself runs three frames, tests that need an exact
// time since the entry subtract 3 * kFrame from their next wait.
constexpr float kFrame = Time::kVirtualFrame;

/// tests/data/level/info_planks.json with the video panel's clip made for the test.
class PlankRig {
public:
    // The clip's path is set after the load but before any frame has run, so it is the one the
    // panel prepares when it starts. With clipExists false the path is still set, but no file is
    // there. The time scale is static and is put back to 1 in case something run earlier changed
    // it.
    explicit PlankRig(bool clipExists = true) : t_({"PhysicsSystem"}) {
        const auto clip = clips_.path() / "tutorial.webm";
        if (clipExists) test::makeClip(clip, 64, 48, 12);
        Time::setTimeScale(1);
        t_.engine().loadSceneNow(std::filesystem::path(BONQUIL_TEST_DATA) / "level/info_planks.json");
        // Both references are taken now, while the plank still holds them: a later test clears the
        // plank's arrow and goes on checking the object.
        InfoPlank& text = *find("TextPlank").getComponent<InfoPlank>();
        hint_ = text.InfoText.get();
        arrow_ = text.arrow.get();
        player().clip = clip.string();
    }
    test::TestEngine& t() { return t_; }
    SceneObject& find(const char* name) { return *t_.engine().find(name); }
    SceneObject& hint() { return *hint_; }
    // The opacity sits on the hint's first child, while the active flag is read from the hint
    // itself.
    float messageAlpha() { return hint_->child(0)->getComponent<CanvasGroup>()->alpha(); }
    SceneObject& arrow() { return *arrow_; }
    float arrowAlpha() { return arrow_->getComponent<SpriteRenderer>()->alpha(); }
    VideoPlayer& player() { return *find("VideoPanel").getComponent<VideoPlayer>(); }
    float panelAlpha() { return find("VideoPanel").getComponent<CanvasGroup>()->alpha(); }
    float captionAlpha() { return find("Caption").getComponent<CanvasGroup>()->alpha(); }
    /// Puts the ball at x and runs until the next physics step has seen it.
    void ballTo(float x) {
        find("Ball").transform().setPosition({x, 0, 0});
        t_.frames(3);
    }
    void seconds(float s) { t_.seconds(s); }

private:
    // Declared before the engine, and therefore destroyed after it, so the clip's directory
    // outlasts the player that reads from it.
    test::TempDir clips_;
    test::TestEngine t_;
    // Inactive objects are found only by their references.
    SceneObject* hint_ = nullptr;
    SceneObject* arrow_ = nullptr;
};

TEST(InfoPlank, ATextPlankShowsItsMessageAndTheArrowBlinksUntilTheBallLeaves) {
    PlankRig r;
    r.t().frames(2);
    EXPECT_FALSE(r.hint().activeSelf());
    r.ballTo(0);
    ASSERT_TRUE(r.hint().activeSelf());
    ASSERT_TRUE(r.arrow().activeSelf());
    EXPECT_LT(r.messageAlpha(), 0.15f);
    // Together with the three frames of ballTo() this makes 0.5 s since the entry, the moment at
    // which the fade-in ends.
    r.seconds(0.5f - 3 * kFrame);
    EXPECT_NEAR(r.messageAlpha(), 1, 0.05f);
    EXPECT_NEAR(r.arrowAlpha(), 1, 0.05f);
    // The fade-in ends: out over 0.5 s, then in and out over 0.8 s each way for as long as it shows.
    r.seconds(0.5f);
    EXPECT_NEAR(r.arrowAlpha(), 0, 0.06f);
    r.seconds(0.8f);
    EXPECT_NEAR(r.arrowAlpha(), 1, 0.06f);
    r.seconds(0.8f);
    EXPECT_NEAR(r.arrowAlpha(), 0, 0.06f);
    // Starting from dark, four fades of 0.8 s lead back to dark, and another 0.4 s is half of the
    // next fade-in, hence 0.5.
    r.seconds(4 * 0.8f + 0.4f);
    EXPECT_NEAR(r.arrowAlpha(), 0.5f, 0.06f) << "still blinking after several rounds";
    EXPECT_NEAR(r.messageAlpha(), 1, 1e-4f);
}

TEST(InfoPlank, AQuickExitSnapsTheHintToFullAndFadesItOut) {
    PlankRig r;
    r.t().frames(2);
    r.ballTo(0);
    // Stops 0.2 s into the 0.5 s fade-in, so the message is still well short of full when the ball
    // leaves.
    r.seconds(0.2f - 3 * kFrame);
    ASSERT_LT(r.messageAlpha(), 0.6f);
    // The ball is moved directly because ballTo() would run a third frame and let the fade-out get
    // further before the snap to full is checked.
    r.find("Ball").transform().setPosition({-10, 0, 0});
    r.t().frames(2); // the step that sees the exit
    EXPECT_GT(r.messageAlpha(), 0.9f);
    EXPECT_GT(r.arrowAlpha(), 0.9f);
    // Half of the 0.5 s fade-out; the 0.3 s that follow carry it past its end.
    r.seconds(0.25f);
    EXPECT_NEAR(r.messageAlpha(), 0.5f, 0.1f);
    EXPECT_NEAR(r.arrowAlpha(), 0.5f, 0.1f);
    r.seconds(0.3f);
    EXPECT_FALSE(r.hint().activeSelf()) << "switched off when the fade ends";
    EXPECT_FALSE(r.arrow().activeSelf());

    // Without an arrow the message shows alone.
    r.find("TextPlank").getComponent<InfoPlank>()->arrow = nullptr;
    r.ballTo(0);
    r.seconds(0.6f);
    EXPECT_NEAR(r.messageAlpha(), 1, 0.05f);
    EXPECT_FALSE(r.arrow().activeSelf());
}

TEST(InfoPlank, TheVideosFirstPlayWaitsItsDelayAndLaterEntriesStartAtOnce) {
    PlankRig r;
    r.t().frames(2);
    EXPECT_TRUE(r.player().isPrepared()) << "the panel prepares its clip when it starts";
    // The default of -1 tells a flag that was never written from a stored 0. Here 0 means that the
    // delayed first play is still due, and it becomes 1 once the clip has played.
    EXPECT_EQ(r.t().engine().prefs().getInt(PrefsKeys::IsFirstTimeLoadingVideo, -1), 0);
    r.ballTo(20);
    // The two waits bracket the delay: nothing plays after 1.9 s, and the clip is running 0.2 s
    // later.
    r.seconds(1.9f);
    EXPECT_FALSE(r.player().isPlaying());
    EXPECT_EQ(r.panelAlpha(), 0);
    r.seconds(0.2f);
    EXPECT_TRUE(r.player().isPlaying());
    EXPECT_EQ(r.t().engine().prefs().getInt(PrefsKeys::IsFirstTimeLoadingVideo, -1), 1);
    r.seconds(0.5f);
    EXPECT_NEAR(r.panelAlpha(), 1, 0.05f);
    EXPECT_NEAR(r.captionAlpha(), 1, 0.05f);

    r.ballTo(-10);
    r.seconds(0.6f);
    EXPECT_NEAR(r.panelAlpha(), 0, 0.05f);
    EXPECT_TRUE(r.player().isPlaying()) << "the clip plays on unseen";
    EXPECT_TRUE(r.find("VideoPanel").activeSelf());

    r.ballTo(20);
    // Far shorter than the first delay, so a panel already this visible cannot have waited for it
    // again.
    r.seconds(0.25f);
    EXPECT_GT(r.panelAlpha(), 0.3f) << "no delay the second time";
}

TEST(InfoPlank, ARestartMakesTheFirstPlayDelayDueAgain) {
    PlankRig r;
    r.t().frames(2);
    r.ballTo(20);
    r.seconds(2.2f);
    ASSERT_EQ(r.t().engine().prefs().getInt(PrefsKeys::IsFirstTimeLoadingVideo, -1), 1);
    // Loads the scene again in the same engine, so the stored 1 is still there and it is the load
    // that must put it back to 0.
    r.t().engine().loadSceneNow(std::filesystem::path(BONQUIL_TEST_DATA) / "level/info_planks.json");
    EXPECT_EQ(r.t().engine().prefs().getInt(PrefsKeys::IsFirstTimeLoadingVideo, -1), 0);
}

TEST(InfoPlank, AVideoThatNeverPreparesKeepsThePanelHiddenWithOneError) {
    test::LogCapture log;
    PlankRig r(false);
    r.t().frames(2);
    r.ballTo(20);
    // Well past the first-play delay, so the panel has had its chance to appear. The checks below
    // also make sure that the long wait does not log its error or its progress line over and over.
    r.seconds(4);
    EXPECT_EQ(r.panelAlpha(), 0);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    int preparing = 0;
    for (const auto& [level, line] : log.lines())
        preparing += line.find("Prepairing") != std::string::npos;
    EXPECT_LE(preparing, 1);
}

} // namespace
} // namespace bq
