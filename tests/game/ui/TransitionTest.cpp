/*
 * Drives Transition::LoadScene and checks the order of its effects: what is reset or played during
 * the call, what shows while the cover runs, and which build index is loaded afterwards. Most
 * tests use Changer, which sets up a small scene with a 0.5 s transition, so they look just before
 * and just after that time. The others use the level selection or a scene without a cover.
 */
#include <gtest/gtest.h>

#include "game/audio/MusicManager.hpp"
#include "game/ui/LevelButton.hpp"
#include "game/ui/MenuRig.hpp"
#include "game/ui/Transition.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"

namespace bq {

namespace {
using test::MenuRig;

// A scene of the given build index with only a `Transition` (authored as the scenes author it)
// and, for level 57's confirmation, the object it shows.
struct Changer {
    // The start scene's index goes in first, then the canvas, and the Transition last, so what it
    // refers to exists before it does.
    explicit Changer(MenuRig& g, int buildIndex, bool confirm = false) {
        g.scene().setBuildIndex(buildIndex);
        SceneObject& canvas = g.t().make("Canvas");
        // Twelve children, 0 to 11, so that child(11) exists and can carry the cover's Animator.
        for (int i = 0; i < 12; ++i)
            g.t().make("Child" + std::to_string(i), &canvas);
        Animator& cover = canvas.child(11)->addComponent<Animator>();
        cover.setController("transition_cover.json");
        SceneObject& confirmHolder = g.t().make("MaxLevelConfirm");
        confirmHolder.setActive(false);
        confirmObject = Handle<SceneObject>(confirmHolder);
        SceneObject& o = g.t().make("Transition");
        source = &o.addComponent<AudioSource>();
        source->outputAudioMixerGroup = AudioMixerGroup("UI");
        t = &o.addComponent<Transition>();
        t->ingameMusic = AudioMixerGroup("Music");
        t->GameplaySFX = AudioMixerGroup("GameplaySFX");
        // The waits in the tests depend on this: 0.4 s is still under the cover, 0.6 s is past the
        // load.
        t->transitionTime = 0.5f;
        t->bubbleButton = AudioClip::load("sfx/bubbles");
        t->StartSceneButton = AudioClip::load("sfx/start_button");
        t->useMaxLevelConfirm = confirm;
        t->maxLevelConfirmObject = confirmObject;
        // One frame runs with the fields filled in before a test calls LoadScene.
        g.frames(1);
    }
    // Plain pointers to components of the first scene, used by the tests only until that scene is
    // replaced.
    Transition* t = nullptr;
    AudioSource* source = nullptr;
    Handle<SceneObject> confirmObject; // gone once the scene changes
};
} // namespace

// Level 57's button shows the confirmation instead only from the level selection, with the flag
// set and level 56 or more reached.
TEST(Transition, TheMaxLevelConfirmationStandsInForLevel57) {
    struct Case {
        int from;
        bool flag;
        int reached;
        bool confirmed;
    };
    // The first two cases confirm, at the threshold of 56 and above it. The other three each break
    // one condition: 55 is one level short, 0 is not the level selection, and the last has the
    // flag off.
    for (const Case c : {Case{1, true, 56, true}, Case{1, true, 70, true}, Case{1, true, 55, false},
                         Case{0, true, 60, false}, Case{1, false, 60, false}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " flag " << c.flag << " reached " << c.reached);
        MenuRig g(c.reached);
        Changer s(g, c.from, c.flag);
        // Level n has build index n + 1, so level 57 is 58.
        s.t->LoadScene(58);
        g.seconds(0.6f);
        // The handle is tested first because the object is gone after a real scene change; that
        // reads as not confirmed.
        EXPECT_EQ(s.confirmObject && s.confirmObject->activeSelf(), c.confirmed);
        EXPECT_EQ(g.scene().buildIndex(), c.confirmed ? c.from : 58);
    }
}

TEST(Transition, ThePauseParametersAndTheTimeScaleAreBackBeforeTheLoad) {
    MenuRig g;
    Changer s(g, 5);
    // Both parameters are moved off the values expected below, so the checks can only pass if
    // LoadScene puts them back.
    AudioMixer::current().SetFloat("MusicLowPass", 3000);
    AudioMixer::current().SetFloat("GameplaySFXVolume", -80);
    Time::setTimeScale(0);
    s.t->LoadScene(2);
    // No frame has run since the call, so the reset happens inside LoadScene itself.
    EXPECT_EQ(Time::timeScale(), 1) << "a paused game still changes scene";
    EXPECT_EQ(MenuRig::param("MusicLowPass"), 22000);
    EXPECT_EQ(MenuRig::param("GameplaySFXVolume"), 0);
    g.seconds(0.4f);
    EXPECT_EQ(g.scene().buildIndex(), 5) << "the cover plays first";
    // 0.4 s and 0.2 s make 0.6 s, past the 0.5 s transition.
    g.seconds(0.2f);
    EXPECT_EQ(g.scene().buildIndex(), 2);
}

TEST(Transition, TheButtonSoundFollowsTheBuildIndexAndTheSoundSwitch) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        MenuRig g;
        g.prefs().setString("SFX_State", soundOn ? "ON" : "OFF");
        test::LogCapture log;
        Changer s(g, 0);
        s.t->LoadScene(1);
        EXPECT_TRUE(log.contains("Play bubbles")) << "with sound off too";
        EXPECT_EQ(s.source->isPlaying(), soundOn);
    }
    {
        MenuRig g;
        Changer s(g, 5);
        s.t->LoadScene(3);
        EXPECT_TRUE(s.source->isPlaying()) << "a level's bubble sound";
    }

    // To the start scene: the music manager's button sound, unless the flag says not.
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay);
        MenuRig h;
        Changer home(h, 5);
        AudioSource* aux = MusicManager::Instance().auxButton.get();
        ASSERT_NE(aux, nullptr);
        // Silenced first, so that isPlaying below can only come from this LoadScene.
        aux->Stop();
        // A static flag that outlives the rig; LoadScene(0) clears it, which also leaves it false
        // for later tests.
        Transition::useReplaySound = replay;
        home.t->LoadScene(0);
        EXPECT_EQ(aux->isPlaying(), !replay);
        EXPECT_FALSE(Transition::useReplaySound) << "every change to the start scene clears it";
    }
}

TEST(Transition, WithoutTheCoverAtCanvasChild11TheSceneChangesUncovered) {
    MenuRig g;
    g.scene().setBuildIndex(5);
    SceneObject& canvas = g.t().make("Canvas");
    // A single child, so there is no child 11 to find a cover on.
    g.t().make("Only", &canvas);
    SceneObject& o = g.t().make("Changer");
    auto& t = o.addComponent<Transition>();
    t.ingameMusic = AudioMixerGroup("Music");
    t.GameplaySFX = AudioMixerGroup("GameplaySFX");
    // Capturing starts before the first frame so that the error logged there is caught.
    test::LogCapture log;
    g.frames(1);
    std::string line;
    for (const auto& [level, text] : log.lines())
        if (level == LogLevel::Error && text.find("Transition") != std::string::npos) line = text;
    ASSERT_FALSE(line.empty());
    EXPECT_NE(line.find("Transition"), std::string::npos) << line;
    EXPECT_NE(line.find("\"Changer\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"transition\""), std::string::npos) << line;
    t.LoadScene(2);
    g.seconds(1.1f);
    EXPECT_EQ(g.scene().buildIndex(), 2);
}

TEST(Transition, TheBackActionLeavesTheLevelSelectionForTheStartScene) {
    MenuRig g;
    g.selection();
    Input::beginFrame();
    Input::pressBack();
    g.frames(1);
    // Starts a new input frame, so the back press counts for one frame only and not for the whole
    // second.
    Input::beginFrame();
    g.seconds(1);
    EXPECT_EQ(g.scene().buildIndex(), SceneManager::kStartScene);
}

TEST(Transition, ADoubleTapOnALevelButtonLoadsOnce) {
    MenuRig g;
    g.selection();
    int loads = 0;
    // Subscribed after selection() so that its own load is not counted. The callback holds a
    // reference to loads, hence the unsubscribe before the test ends.
    const int sub = g.engine().sceneLoaded.subscribe([&](Scene&) { ++loads; });
    SceneObject& level1 = g.object("Level01");
    level1.getComponent<LevelButton>()->LoadLevel();
    g.frames(3);
    // Three frames after the first tap the change is still under way, so this call must be
    // ignored.
    level1.getComponent<LevelButton>()->LoadLevel();
    g.seconds(1.5f);
    g.engine().sceneLoaded.unsubscribe(sub);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(g.scene().buildIndex(), 2);
}

} // namespace bq
