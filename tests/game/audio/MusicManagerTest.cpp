/*
 * Drives the music manager inside a headless engine and reads the outcome from its audio sources,
 * the saved preferences and the mixed output. Most tests build a Game, which saves the switches,
 * loads the start scene and runs a frame; level() then moves on to a level while the manager from
 * the start scene lives on. The manager is a process-wide singleton, so tests reach it through
 * Instance() and not through the scene. Changing a preference in mid-test is followed by a call to
 * the manager that applies it.
 */
#include <gtest/gtest.h>

#include "game/audio/MusicManager.hpp"
#include "game/common/PrefsKeys.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/Listening.hpp"
#include "platform/core/Prefs.hpp"
#include "support/TestEngine.hpp"

namespace bq {

namespace {

const std::filesystem::path kStart = std::filesystem::path(BONQUIL_TEST_DATA) / "audio/music_start.json";
const std::filesystem::path kLevel = std::filesystem::path(BONQUIL_TEST_DATA) / "audio/level.json";

// A start scene with the music manager (build index 0), optionally with switches saved first.
struct Game {
    explicit Game(const char* sfx = nullptr, const char* music = nullptr, EngineConfig config = {})
        : t({"AudioSystem"}, std::move(config)) {
        // A null argument leaves its key unsaved, and music plays in that case too. The switches
        // have to be in place before the scene load, since the menu music starts with it.
        if (sfx) t.engine().prefs().setString(PrefsKeys::SFX_State, sfx);
        if (music) t.engine().prefs().setString(PrefsKeys::MUSIC_State, music);
        t.engine().loadSceneNow(kStart, 0);
        t.frames(1);
    }
    MusicManager& mm() { return MusicManager::Instance(); }
    // Takes a pointer to member so that a test can name the source it means. The handle is
    // dereferenced unchecked, so this suits only a manager whose sources the scene has filled in.
    AudioSource& src(Handle<AudioSource> MusicManager::*field) { return *(mm().*field); }
    void level() {
        t.engine().loadSceneNow(kLevel, 5);
        mm().PlayInGameMusic(); // what the scene change asks after a load
        t.frames(1);
    }
    test::TestEngine t;
};

} // namespace

TEST(MusicManager, TheStartScenePlaysTheMenuMusicFromItsBeginning) {
    Game g;
    EXPECT_TRUE(g.src(&MusicManager::mainMenuMusic).isPlaying());
    EXPECT_FALSE(g.src(&MusicManager::inGameMusic).isPlaying());
    // Only one frame has run since the load, about 0.017 s, so a track begun at its start is still
    // below 0.05.
    EXPECT_LT(g.src(&MusicManager::mainMenuMusic).time(), 0.05f);
}

TEST(MusicManager, PlayMenuMusicLeavesAPlayingMenuTrackAlone) {
    Game g;
    AudioSource& menu = g.src(&MusicManager::mainMenuMusic);
    g.src(&MusicManager::inGameMusic).Play();
    // Moves the menu track well past its start; a restart would then put its time below the value
    // stored next.
    g.t.frames(20);
    const float before = menu.time();
    g.mm().PlayMenuMusic();
    g.t.frames(1);
    EXPECT_GT(menu.time(), before) << "not restarted";
    EXPECT_FALSE(g.src(&MusicManager::inGameMusic).isPlaying()) << "in-game music stops in any case";
}

TEST(MusicManager, MusicOffSilencesMusicAndStingersButNotTheRetryButton) {
    Game g(nullptr, PrefsKeys::Off);
    g.level();
    EXPECT_FALSE(g.src(&MusicManager::inGameMusic).isPlaying());
    EXPECT_FALSE(g.src(&MusicManager::mainMenuMusic).isPlaying());
    g.mm().PlayWinMusic();
    g.mm().PlayLoseMusic();
    g.mm().PlayRetryMusic();
    g.mm().PlayButton();
    g.mm().PlayAuxButton();
    AudioSystem& audio = *g.t.engine().system<AudioSystem>();
    // Counts playing sources over the whole audio system, so a single check covers both tracks and
    // the five calls above. It must come before PlayRetryBtn, which does start a source.
    EXPECT_EQ(audio.playingSources(), 0);
    g.mm().PlayRetryBtn();
    EXPECT_TRUE(g.src(&MusicManager::retryButton2).isPlaying());
}

// Only "OFF" switches sources off; a stray saved value leaves them on (and the gates, which want
// exactly "ON", stay shut).
TEST(MusicManager, OnlyOffSwitchesSourcesOff) {
    // Neither value equals the exact "ON" or "OFF", which separates the two rules: sources stay
    // enabled, yet PlayWinMusic refuses to start.
    Game g("on", "yes");
    g.mm().PauseSFX();
    g.mm().PauseInGamemusic();
    EXPECT_TRUE(g.src(&MusicManager::winMusic).enabled());
    EXPECT_TRUE(g.src(&MusicManager::inGameMusic).enabled());
    EXPECT_TRUE(g.src(&MusicManager::mainMenuMusic).isPlaying());
    g.mm().PlayWinMusic();
    EXPECT_FALSE(g.src(&MusicManager::winMusic).isPlaying());
}

TEST(MusicManager, SoundEffectsOffKeepsTheWinStingerSilent) {
    // Music is on here, so the music switch cannot be what keeps the win stinger quiet.
    Game g(PrefsKeys::Off, PrefsKeys::On);
    g.mm().PlayWinMusic();
    EXPECT_FALSE(g.src(&MusicManager::winMusic).isPlaying()) << "its source is disabled";
    EXPECT_FALSE(g.src(&MusicManager::winMusic).enabled());
    g.mm().PlayRetryMusic();
    EXPECT_TRUE(g.src(&MusicManager::retryMusic).isPlaying()) << "the retry stinger is not in the sound-effects set";
    g.mm().PlayRetryBtn();
    EXPECT_FALSE(g.src(&MusicManager::retryButton2).isPlaying());
}

TEST(MusicManager, SwitchingMusicBackOnInALevelRestartsTheTrack) {
    Game g;
    g.level();
    AudioSource& game = g.src(&MusicManager::inGameMusic);
    ASSERT_TRUE(game.isPlaying());
    // Half a second of playback takes the track beyond 0.05 s, so the time check at the end can
    // only pass if the track began again.
    g.t.frames(30);
    Prefs& prefs = g.t.engine().prefs();
    prefs.setString(PrefsKeys::MUSIC_State, PrefsKeys::Off);
    g.mm().PauseInGamemusic();
    EXPECT_FALSE(game.isPlaying());
    g.t.frames(10);
    prefs.setString(PrefsKeys::MUSIC_State, PrefsKeys::On);
    g.mm().PauseInGamemusic();
    EXPECT_TRUE(game.isPlaying());
    EXPECT_LT(game.time(), 0.05f);
    EXPECT_FALSE(g.src(&MusicManager::mainMenuMusic).isPlaying());
}

TEST(MusicManager, LivesAcrossLoadsAndASecondCopyRemovesItself) {
    Game g;
    MusicManager* first = &g.mm();
    g.level();
    EXPECT_EQ(&g.mm(), first);
    EXPECT_TRUE(g.src(&MusicManager::inGameMusic).isPlaying());
    // The start scene brings a manager of its own while the first is still alive. After one frame
    // a single manager must remain, and it must be the old one, or pointers held across loads
    // would dangle.
    g.t.engine().loadSceneNow(kStart, 0);
    g.t.frames(1);
    EXPECT_EQ(g.t.engine().findObjectsOfType<MusicManager>().size(), 1u);
    EXPECT_EQ(&g.mm(), first);
    EXPECT_EQ(g.t.engine().system<AudioSystem>()->playingSources(), 1) << "one track, not two";
}

TEST(MusicManager, QuittingLeavesTheVideoFlagAtZero) {
    // Declared before the engine's scope so that the directory outlives it and the preferences
    // file can still be read afterwards.
    test::TempDir dir;
    EngineConfig config;
    config.dataDir = dir.path();
    {
        // Leaving this block destroys the engine, which stands for quitting. The flag is 1 until
        // then, so the 0 read back from disk must have been written on the way out.
        Game g(nullptr, nullptr, config);
        g.t.engine().prefs().setInt(PrefsKeys::IsFirstTimeLoadingVideo, 1);
    }
    Prefs prefs;
    prefs.open(dir.path() / "prefs.json");
    EXPECT_TRUE(prefs.hasKey(PrefsKeys::IsFirstTimeLoadingVideo));
    // The default of 7 keeps a missing key from passing as a stored 0.
    EXPECT_EQ(prefs.getInt(PrefsKeys::IsFirstTimeLoadingVideo, 7), 0);
}

TEST(MusicManager, InstanceMakesAnEmptyManagerWhenNoneExists) {
    test::TestEngine t({"AudioSystem"});
    // Capture has to begin before the first Instance() call, which logs the creation.
    test::LogCapture log;
    MusicManager& m = MusicManager::Instance();
    EXPECT_TRUE(log.contains("Creating Music"));
    EXPECT_EQ(m.gameObject().name(), "SingletonController");
    m.PlayWinMusic();
    m.PlayInGameMusic();
    EXPECT_EQ(log.count(LogLevel::Error), 0) << "a manager without sources does nothing";
    EXPECT_EQ(&MusicManager::Instance(), &m);
}

TEST(MusicManager, MusicLowPassTakesTheHighsOffTheMusic) {
    test::TestEngine t({"AudioSystem"});
    AudioSystem& audio = *t.engine().system<AudioSystem>();
    auto& s = t.make("music").addComponent<AudioSource>();
    // A saw wave carries harmonics at multiples of 330 Hz, so from the 16th (5280 Hz) upwards
    // there is energy above 5 kHz for the filter to remove.
    s.clip = AudioClip::fromRecipe("bright", {{"wave", "saw"}, {"freq", 330}, {"hold", 2.0}, {"gain", -6}});
    s.outputAudioMixerGroup = AudioMixerGroup("Music");
    s.loop = true;
    s.Play();
    t.frames(5);
    audio.setCapture(true);
    t.frames(20);
    const double open = test::energyAbove(audio.captured(), 5000);
    ASSERT_TRUE(audio.mixer().SetFloat("MusicLowPass", 3000));
    t.frames(1);
    // Drops the unfiltered audio together with the frame in which the setting changed, so both
    // measurements cover 20 frames of one steady state.
    audio.clearCapture();
    t.frames(20);
    const double paused = test::energyAbove(audio.captured(), 5000);
    EXPECT_GT(open, 0);
    // An energy ratio of 0.3 is 10·log10(0.3), about -5.2 dB.
    EXPECT_LT(paused, open * 0.3) << "at least 5 dB less above 5 kHz";
}

} // namespace bq
