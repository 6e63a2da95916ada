/*
 * Exercises the mixer at three levels: its groups, parameters and snapshots directly, the errors
 * for bad mixer files, and the references that scenes hold to groups and snapshots. Most direct
 * tests load the game's own mixer file and read results through effect(), which combines a group
 * with the groups above it. Changes made with a duration of 0 apply at once, while longer
 * transitions advance through update(). The last test covers the formula that turns a cutoff into
 * a high-frequency gain, which the mixer tests also rely on.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/AudioLowPassFilter.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/JsonFields.hpp"
#include "support/TestEngine.hpp"

namespace bq {

namespace {
// Returns a fresh mixer on each call, so parameters set in one test don't carry over. The file
// comes from the source assets, so renaming a group or parameter there can break these tests.
AudioMixer gameMixer() { return AudioMixer::load(std::filesystem::path(BONQUIL_SOURCE_ASSETS) / "audio/mixer.json"); }
} // namespace

TEST(AudioMixer, TheGameMixerExposesEveryParameterAndSnapshot) {
    AudioMixer m = gameMixer();
    for (const char* p :
         {"GameplaySFXVolume", "MusicLowPass", "ArrowPitch", "ArrowVolume", "sfxLvl", "musicLvl", "Lowpass"}) {
        float v = 0;
        EXPECT_TRUE(m.GetFloat(p, v)) << p;
    }
    for (const char* s : {"SFXEnbldMusicEnbld", "SFXDisbldMusicEnbld", "SFXEnbldMusicDisbld", "SFXDisbldMusicDisbld"})
        EXPECT_TRUE(m.TransitionToSnapshot(s, 0)) << s;
    for (const char* g : {"Master", "Music", "SFX", "GameplaySFX", "Arrow", "UI"})
        EXPECT_TRUE(m.hasGroup(g)) << g;
    EXPECT_FALSE(m.SetFloat("NoSuchParameter", 1));
}

TEST(AudioMixer, ParametersActOnTheirGroupAndEverythingBelowIt) {
    AudioMixer m = gameMixer();
    const int gameplay = m.findGroup("GameplaySFX"), arrow = m.findGroup("Arrow"), ui = m.findGroup("UI"),
              music = m.findGroup("Music");
    ASSERT_TRUE(m.SetFloat("GameplaySFXVolume", -80));
    // -80 dB counts as full silence: the gain is compared with exactly 0, not with the 0.0001 that
    // the decibel formula would give.
    EXPECT_EQ(m.effect(gameplay).gain, 0.0f);
    EXPECT_EQ(m.effect(arrow).gain, 0.0f);
    EXPECT_GT(m.effect(ui).gain, 0.0f) << "interface sounds stay while gameplay is muted";
    ASSERT_TRUE(m.SetFloat("GameplaySFXVolume", 0));
    ASSERT_TRUE(m.SetFloat("ArrowVolume", -6));
    ASSERT_TRUE(m.SetFloat("ArrowPitch", 0.8f));
    // -6 dB is 10^(-6/20), about 0.501. GameplaySFX was put back to 0 dB first, so it no longer
    // mutes the groups below it.
    EXPECT_NEAR(m.effect(arrow).gain, 0.501f, 1e-3f);
    EXPECT_NEAR(m.effect(arrow).pitch, 0.8f, 1e-6f);

    EXPECT_EQ(m.effect(music).gainHF, 1.0f);
    ASSERT_TRUE(m.SetFloat("MusicLowPass", 3000));
    EXPECT_NEAR(m.effect(music).gainHF, AudioLowPassFilter::gainHFForCutoff(3000), 1e-6f);
    ASSERT_TRUE(m.SetFloat("Lowpass", 8000));
    // The gains multiply: about 0.339 for 3000 Hz times 0.932 for 8000 Hz gives roughly 0.316.
    EXPECT_NEAR(m.effect(music).gainHF,
                AudioLowPassFilter::gainHFForCutoff(3000) * AudioLowPassFilter::gainHFForCutoff(8000), 1e-6f)
        << "two filters in a row";
}

TEST(AudioMixer, SnapshotsMoveOverRealTimeAndLeaveSetParametersAlone) {
    AudioMixer m = gameMixer();
    const int sfx = m.findGroup("SFX"), music = m.findGroup("Music");
    ASSERT_TRUE(m.TransitionToSnapshot("SFXDisbldMusicEnbld", 0));
    EXPECT_EQ(m.effect(sfx).gain, 0.0f);
    EXPECT_GT(m.effect(music).gain, 0.0f);
    ASSERT_TRUE(m.TransitionToSnapshot("SFXEnbldMusicEnbld", 1.0f));
    EXPECT_EQ(m.effect(sfx).gain, 0.0f) << "a transition starts where the mixer is";
    // Time moves in two halves of the one-second transition, so the gain must have left 0 after
    // the first and reached 1 after the second.
    m.update(0.5f);
    EXPECT_GT(m.effect(sfx).gain, 0.0f);
    m.update(0.5f);
    EXPECT_NEAR(m.effect(sfx).gain, 1.0f, 1e-6f);
    EXPECT_EQ(m.currentSnapshot(), "SFXEnbldMusicEnbld");
}

TEST(AudioMixer, ABadMixerFileNamesThePlace) {
    // Each document is valid JSON with one mistake: no groups, an unknown parent, an exposed name
    // with no such target, or an unknown effect type. `place` is the part of the message that
    // leads an author to it.
    const struct {
        const char* doc;
        const char* place;
    } cases[] = {{R"({"groups": []})", "groups"},
                 {R"({"groups": [{"name": "A", "parent": "B"}]})", "groups[0].parent"},
                 {R"({"groups": [{"name": "A"}], "exposed": {"X": "A.nothing"}})", "exposed.X"},
                 {R"({"groups": [{"name": "A", "effects": [{"name": "f", "type": "echo"}]}]})", "effects.f"}};
    for (const auto& c : cases) {
        try {
            (void)AudioMixer::fromJson(nlohmann::json::parse(c.doc), "mixer.json");
            // Reached only when loading did not throw, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.doc;
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // rfind with position 0 matches only at the very start, so the file name has to open
            // the message.
            EXPECT_EQ(what.rfind("mixer.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.place), std::string::npos) << what;
        }
    }
}

TEST(AudioMixer, AuthoredReferencesMustNameWhatTheMixerHas) {
    test::TestEngine t({"AudioSystem"});
    LoadContext ctx;
    AudioMixerGroup g;
    fromJson(nlohmann::json("GameplaySFX"), g, ctx);
    EXPECT_EQ(&g.audioMixer(), &t.engine().system<AudioSystem>()->mixer());
    // Names are case-sensitive: the capital P is the sole difference from the group accepted
    // above.
    EXPECT_THROW(fromJson(nlohmann::json("GamePlaySFX"), g, ctx), FieldError);
    AudioMixerSnapshot s;
    fromJson(nlohmann::json("SFXDisbldMusicEnbld"), s, ctx);
    s.TransitionTo(0);
    EXPECT_EQ(AudioMixer::current().currentSnapshot(), "SFXDisbldMusicEnbld");
    EXPECT_THROW(fromJson(nlohmann::json("SFXOff"), s, ctx), FieldError);
}

// With the mixer file damaged, the game says so once and every group plays through the master,
// so the scenes that name groups still load.
TEST(AudioMixer, ADamagedMixerFileLeavesOneGroupForEverything) {
    test::TempDir assets;
    std::filesystem::create_directories(assets.path() / "audio");
    // A lone brace is not valid JSON, so loading fails before any group is known.
    std::ofstream(assets.path() / "audio/mixer.json") << "{";
    EngineConfig config;
    config.assetsDir = assets.path();
    // The log capture has to exist before the engine, since the message is raised while the engine
    // starts.
    test::LogCapture log;
    test::TestEngine t({"AudioSystem"}, config);
    EXPECT_TRUE(log.contains("mixing without groups"));
    LoadContext ctx;
    AudioMixerGroup g;
    EXPECT_NO_THROW(fromJson(nlohmann::json("GameplaySFX"), g, ctx));
}

// Between the ends the values follow 1 / sqrt(1 + (5000 / hz)^4): 3000 Hz gives 1 / sqrt(8.716) =
// 0.3387. At 20000 Hz that would be 0.998, outside the tolerance, so the filter must count as
// fully open there. Zero and negative cutoffs give 0 instead of dividing by zero.
TEST(AudioLowPassFilter, CutoffToHighFrequencyGain) {
    const struct {
        float hz, gain;
    } cases[] = {{22000, 1},      {20000, 1},    {8000, 0.9315f}, {5000, 0.7071f},
                 {3000, 0.3387f}, {1000, 0.04f}, {0, 0},          {-5, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(AudioLowPassFilter::gainHFForCutoff(c.hz), c.gain, 1e-3f) << c.hz;
}

} // namespace bq
