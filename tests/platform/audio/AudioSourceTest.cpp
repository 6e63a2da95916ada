/*
 * Plays synthesised tones through AudioSource and measures what comes out of a loopback device, so
 * no sound hardware is needed. The usual path is makeSource, Play, a few frames to settle, then
 * listen, whose samples are judged by loudness or by energy above a frequency. Other tests look at
 * the device's own state: whether a voice is parked, filtered or given back. Sources take their
 * settings from public fields, which the engine picks up as frames run, so a change needs at least
 * one frame before it is measured. The remaining tests cover running without an audio system, a
 * missing clip and capture to a file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioLowPassFilter.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/Listening.hpp"
#include "support/TestEngine.hpp"

namespace bq {

namespace {

// A steady tone with a bright edge, long enough for every measurement.
AudioClip tone(float seconds = 2.0f) {
    // A saw wave has strong harmonics far above its 440 Hz pitch, which gives the low-pass test
    // something to remove. The clip lasts `seconds` plus the 0.01 s release.
    return AudioClip::fromRecipe("tone", {{"wave", "saw"},
                                          {"freq", 440},
                                          {"attack", 0.0},
                                          {"decay", 0.0},
                                          {"sustain", 1.0},
                                          {"hold", seconds},
                                          {"release", 0.01},
                                          {"gain", -6}});
}

// The source is returned idle, so a test can still set its fields before calling Play. Its
// SceneObject belongs to the engine, and the reference must not outlive that.
AudioSource& makeSource(test::TestEngine& t, Vec3 at, const AudioClip& clip) {
    SceneObject& o = t.make("source");
    o.transform().setPosition(at);
    auto& s = o.addComponent<AudioSource>();
    s.clip = clip;
    return s;
}

// Runs `frames` frames and returns what the loopback device rendered in them.
std::vector<float> listen(test::TestEngine& t, int frames) {
    AudioSystem* audio = t.engine().system<AudioSystem>();
    // Clearing first drops whatever earlier frames left behind, so the result covers just the
    // frames run here.
    audio->clearCapture();
    audio->setCapture(true);
    t.frames(frames);
    return audio->captured();
}

} // namespace

TEST(AudioSource, APlayedSourceIsHeardAndStopsWhenItsClipHasPlayed) {
    test::TestEngine t({"AudioSystem"});
    ASSERT_EQ(t.engine().system<AudioSystem>()->device().mode(), AudioDevice::Mode::Loopback);
    AudioSource& s = makeSource(t, {}, tone(0.3f));
    EXPECT_LT(test::rms(listen(t, 5)), 1e-6) << "silent before anything plays";
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_GT(test::rms(listen(t, 10)), 0.05);
    // With the 10 frames heard above this makes 30, or 0.5 s.
    t.frames(20); // past the clip's 0.31 s
    EXPECT_FALSE(s.isPlaying());
    EXPECT_LT(test::rms(listen(t, 5)), 1e-6);
}

TEST(AudioSource, ADisabledSourceStaysSilentWhenAskedToPlay) {
    test::TestEngine t({"AudioSystem"});
    AudioSource& s = makeSource(t, {}, tone());
    s.setEnabled(false);
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_LT(test::rms(listen(t, 10)), 1e-6);
    s.setEnabled(true);
    // Play has to be asked for again, because the request made while the source was disabled is
    // not what this part tests.
    s.Play();
    t.frames(2);
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying()) << "disabling a playing source stops it";
}

TEST(AudioSource, AFarSoundIsQuieterThanANearOneFollowingItsRollOffCurve) {
    test::TestEngine t({"AudioSystem"});
    t.make("listener").addComponent<AudioListener>();
    auto measure = [&](float distance) {
        AudioSource& s = makeSource(t, {distance, 0, 0}, tone());
        s.spatialBlend = 1;
        s.maxDistance = 20;
        s.rolloffMode = AudioRolloffMode::Custom;
        // The curve's horizontal axis is distance divided by maxDistance, so 10 units of 20 reads
        // the curve at 0.5 and 15 reads it at 0.75.
        s.rolloffCurve = Curve::linear({{0, 1}, {1, 0}});
        s.Play();
        t.frames(2);
        const double level = test::rms(listen(t, 20));
        // Each measurement adds a new source to the same scene, so this one is stopped and given a
        // frame before the next, or their levels would add up.
        s.Stop();
        t.frames(1);
        return level;
    };
    const double near = measure(0), mid = measure(10), far = measure(15);
    EXPECT_GT(near, 0.05);
    // The curve gives 0.5 at 10 units and 0.25 at 15; panning moves power between the ears, so
    // the tolerance is wide, but the order and the rough ratio must hold.
    EXPECT_GT(near, mid);
    EXPECT_GT(mid, far);
    EXPECT_NEAR(mid / near, 0.5, 0.15);
    EXPECT_NEAR(far / near, 0.25, 0.1);
}

TEST(AudioSource, ALowPassFilterTakesTheHighsAway) {
    test::TestEngine t({"AudioSystem"});
    AudioSource& s = makeSource(t, {}, tone());
    auto& lp = s.gameObject().addComponent<AudioLowPassFilter>();
    s.loop = true;
    s.Play();
    t.frames(2);
    const double open = test::energyAbove(listen(t, 20), 5000);
    lp.cutoffFrequency = 3000;
    t.frames(2);
    // Both measurements use the same looping source and the same number of frames, so the drop in
    // high-frequency energy comes from the cutoff alone.
    const double closed = test::energyAbove(listen(t, 20), 5000);
    EXPECT_GT(open, 0);
    EXPECT_LT(closed, open * 0.3);
}

TEST(AudioSource, AVoiceThatCannotBeHeardIsLeftOutOfTheMixAndKeepsItsTime) {
    test::TestEngine t({"AudioSystem"});
    t.make("listener").addComponent<AudioListener>();
    AudioDevice& device = t.engine().system<AudioSystem>()->device();
    // The tone is long enough to stay unfinished through every step up to the last wait, and 30
    // units lies beyond the maximum distance of 20, where linear roll-off reaches 0.
    AudioSource& s = makeSource(t, {30, 0, 0}, tone(4.0f));
    s.spatialBlend = 1;
    s.maxDistance = 20;
    s.rolloffMode = AudioRolloffMode::Linear;
    s.Play();
    const std::vector<float> away = listen(t, 60);
    EXPECT_TRUE(device.parked(0)) << "beyond its maximum distance: not mixed";
    EXPECT_TRUE(s.isPlaying());
    // Exactly 0, not merely quiet: a parked voice adds nothing to the mix.
    EXPECT_EQ(test::rms(away), 0.0);
    EXPECT_NEAR(s.time(), 1.0f, 0.05f) << "its clock runs on";

    s.transform().setPosition({2, 0, 0});
    const std::vector<float> back = listen(t, 30);
    EXPECT_FALSE(device.parked(0));
    EXPECT_GT(test::rms(back), 0.05);
    // 60 frames out of earshot plus 30 audible ones make 1.5 s. A voice that paused while parked
    // would read about 0.5 s here.
    EXPECT_NEAR(s.time(), 1.5f, 0.05f) << "heard again where it would have been";

    // Silent by its group, and a sound that ends while out of the mix still ends on time.
    AudioMixer& mixer = t.engine().system<AudioSystem>()->mixer();
    s.outputAudioMixerGroup = AudioMixerGroup("GameplaySFX");
    ASSERT_TRUE(mixer.SetFloat("GameplaySFXVolume", -80));
    t.frames(2);
    EXPECT_TRUE(device.parked(0));
    // About 1.53 s have been played so far, so 2.6 s more reaches 4.13 s, past the clip's 4.01 s,
    // with the voice parked the whole time.
    t.seconds(2.6f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(device.voicesInUse(), 0) << "its voice is given back";
}

TEST(AudioSource, ALowPassThatPassesEverythingIsNotAttached) {
    test::TestEngine t({"AudioSystem"});
    AudioDevice& device = t.engine().system<AudioSystem>()->device();
    // Attaching a filter depends on the device's EFX support, so without it there is nothing to
    // observe.
    if (!device.hasFilters()) GTEST_SKIP() << "no EFX";
    AudioSource& s = makeSource(t, {}, tone());
    auto& lp = s.gameObject().addComponent<AudioLowPassFilter>();
    lp.cutoffFrequency = 22000;
    s.loop = true;
    s.Play();
    t.frames(2);
    EXPECT_FALSE(device.filtered(0));
    // The filter goes on and comes off while the source keeps playing, each change taking effect
    // within a single frame.
    lp.cutoffFrequency = 3000;
    t.frames(1);
    EXPECT_TRUE(device.filtered(0));
    lp.cutoffFrequency = 22000;
    t.frames(1);
    EXPECT_FALSE(device.filtered(0));
}

TEST(AudioSource, PitchIsClampedSoASoundAlwaysEnds) {
    test::TestEngine t({"AudioSystem"});
    AudioSource& s = makeSource(t, {}, tone(0.1f));
    // Just the first entry spells out std::pair; the others take their type from it. Zero and
    // negative pitches both clamp to the minimum, since a clip played at 0 would never reach its
    // end.
    for (const auto& [asked, got] : {std::pair{0.0f, AudioSource::kMinPitch},
                                     {-3.0f, AudioSource::kMinPitch},
                                     {100.0f, AudioSource::kMaxPitch},
                                     {2.0f, 2.0f}}) {
        s.pitch = asked;
        s.Play();
        t.frames(1);
        EXPECT_FLOAT_EQ(s.effectivePitch(), got) << asked;
    }

    // A mixer group pitched to 0 (the aiming arrow at rest) silences its sounds instead.
    s.pitch = 1;
    s.outputAudioMixerGroup = AudioMixerGroup("Arrow");
    AudioMixer& mixer = t.engine().system<AudioSystem>()->mixer();
    // The group's volume is set to 0 dB so that the pitch alone can explain the silence checked
    // below.
    ASSERT_TRUE(mixer.SetFloat("ArrowVolume", 0));
    ASSERT_TRUE(mixer.SetFloat("ArrowPitch", 0));
    s.Play();
    t.frames(1);
    EXPECT_EQ(s.effectiveGain(), 0.0f);
    ASSERT_TRUE(mixer.SetFloat("ArrowPitch", 1));
    // The sound becomes audible again without a new Play: silencing by pitch had not stopped it.
    t.frames(1);
    EXPECT_GT(s.effectiveGain(), 0.0f);
}

TEST(AudioSource, WithoutAnAudioSystemASoundStillPlaysOnTheClockAndEnds) {
    test::TestEngine t;
    AudioSource& s = makeSource(t, {}, tone(0.2f));
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    // The clip lasts 0.21 s, or 12.6 frames, so 15 frames are enough for it to end.
    t.frames(15);
    EXPECT_FALSE(s.isPlaying());
}

// A scene whose sound names a clip that does not exist still builds: that sound stays silent,
// the error names the file and the place, and every other object is there.
TEST(AudioSource, AMissingClipCostsThatSoundNotTheScene) {
    test::TempDir dir;
    test::TestEngine t({"AudioSystem"});
    const auto file = dir.path() / "scene.json";
    std::ofstream(file) << R"({"name": "s", "objects": [
        {"name": "whistler", "components": [{"type": "AudioSource", "clip": "sfx/whistel"}]},
        {"name": "ground"}]})";
    test::LogCapture log;
    t.engine().loadSceneNow(file);
    ASSERT_NE(t.engine().find("ground"), nullptr);
    AudioSource* source = t.engine().find("whistler")->getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->clip);
    // The guard on the message matters because back() on an empty log would be undefined, and an
    // empty log is exactly when this check fails.
    EXPECT_TRUE(log.contains("scene.json")) << (log.lines().empty() ? "" : log.lines().back().second);
    EXPECT_TRUE(log.contains(".clip")) << (log.lines().empty() ? "" : log.lines().back().second);
}

TEST(AudioSystem, CapturesAHeadlessRunToAWaveFile) {
    test::TempDir dir;
    const auto file = dir.path() / "mix.wav";
    EngineConfig config;
    // The option has to be in the config before the engine is constructed from it.
    config.options.set("--audio-capture", file.string());
    {
        // The engine lives in an inner block so that it is destroyed, and the capture finished,
        // before the file is opened and measured.
        test::TestEngine t({"AudioSystem"}, config);
        makeSource(t, {}, tone(0.5f)).Play();
        t.frames(30);
        const nlohmann::json r = t.engine().report();
        EXPECT_EQ(r["audio"]["output"], "loopback");
        EXPECT_TRUE(r["audio"]["mixer"]["exposed"].contains("GameplaySFXVolume"));
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in);
    // A plain PCM wave header is 44 bytes, with "RIFF" at the start and "WAVE" at offset 8.
    char head[44];
    in.read(head, 44);
    EXPECT_EQ(std::string(head, 4), "RIFF");
    EXPECT_EQ(std::string(head + 8, 4), "WAVE");
    // At 44100 Hz one frame holds 44100 / 60 = 735 samples, each with two channels of two bytes:
    // 30 x 735 x 4 = 88200 bytes, plus the header.
    EXPECT_EQ(std::filesystem::file_size(file), 44u + 30u * 735u * 2u * 2u) << "one frame's worth per frame";
}

} // namespace bq
