/*
 * Checks that a playing voice which has settled picks up a change to something it depends on
 * within one frame. A table of small edits to the source, the listener or the mixer is run, each
 * against a fresh engine, and the voice's effective gain and pitch are compared before and after.
 * A second test asks the device whether voice 0 is filtered as a low-pass component is added,
 * disabled and opened. Both let three frames pass on a looped clip first, so the edit meets a
 * voice already running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioLowPassFilter.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "support/TestEngine.hpp"

namespace bq {

namespace {

// With no attack or decay and a sustain of 1, the tone keeps one level while it holds. Callers
// also loop it, so it does not run out under the frames they step.
AudioClip longTone() {
    return AudioClip::fromRecipe("tone", {{"wave", "saw"},
                                          {"freq", 440},
                                          {"attack", 0.0},
                                          {"decay", 0.0},
                                          {"sustain", 1.0},
                                          {"hold", 4.0},
                                          {"release", 0.01},
                                          {"gain", -6}});
}

struct Change {
    std::string name;
    std::function<void(AudioSource&, SceneObject& listener, AudioMixer&)> make;
};

} // namespace

// A voice left alone while nothing it depends on changes must still follow each change at once.
TEST(AudioVoiceUpdate, ASettledVoiceFollowsEachChangeOnTheNextFrame) {
    // Each edit must alter gain or pitch on its own, so a new row needs a value that differs from
    // the loop's set-up below: blend goes from 1 to 0, for example, and maxDistance from 20 to 8.
    const std::vector<Change> changes = {
        {"source moved",
         [](AudioSource& s, SceneObject&, AudioMixer&) {
             // Takes x from 3 to 9, still within the maxDistance of 20.
             s.transform().setPosition({9, 0, 0});
         }},
        {"listener moved",
         [](AudioSource&, SceneObject& l, AudioMixer&) {
             // With the source at x 3 the two are now 12 apart, again within 20.
             l.transform().setPosition({-9, 0, 0});
         }},
        {"volume", [](AudioSource& s, SceneObject&, AudioMixer&) { s.volume = 0.25f; }},
        {"mute", [](AudioSource& s, SceneObject&, AudioMixer&) { s.mute = true; }},
        {"spatial blend", [](AudioSource& s, SceneObject&, AudioMixer&) { s.spatialBlend = 0; }},
        {"max distance", [](AudioSource& s, SceneObject&, AudioMixer&) { s.maxDistance = 8; }},
        {"roll-off", [](AudioSource& s, SceneObject&, AudioMixer&) { s.rolloffMode = AudioRolloffMode::Logarithmic; }},
        {"group", [](AudioSource& s, SceneObject&, AudioMixer&) { s.outputAudioMixerGroup = AudioMixerGroup("UI"); }},
        {"group level",
         [](AudioSource&, SceneObject&, AudioMixer& m) { ASSERT_TRUE(m.SetFloat("GameplaySFXVolume", -20)); }},
        {"pitch", [](AudioSource& s, SceneObject&, AudioMixer&) { s.pitch = 2; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // A new engine per row keeps one edit, such as a mixer level, from reaching the next.
        test::TestEngine t({"AudioSystem"});
        SceneObject& listener = t.make("listener");
        listener.addComponent<AudioListener>();
        SceneObject& o = t.make("source");
        o.transform().setPosition({3, 0, 0});
        auto& s = o.addComponent<AudioSource>();
        s.clip = longTone();
        s.loop = true;
        // At a blend of 0 distance would not count, and the rows that move something or change the
        // roll-off would alter nothing.
        s.spatialBlend = 1;
        s.maxDistance = 20;
        s.rolloffMode = AudioRolloffMode::Linear;
        s.outputAudioMixerGroup = AudioMixerGroup("GameplaySFX");
        s.Play();
        t.frames(3);
        const float gain = s.effectiveGain(), pitch = s.effectivePitch();
        t.frames(3);
        // Exact equality rules out drift, so a difference after the edit can only come from the
        // edit.
        EXPECT_EQ(s.effectiveGain(), gain) << "nothing changed";
        c.make(s, listener, t.engine().system<AudioSystem>()->mixer());
        t.frames(1);
        EXPECT_TRUE(s.effectiveGain() != gain || s.effectivePitch() != pitch);
    }
}

TEST(AudioVoiceUpdate, ALowPassAddedOrRetunedOnASettledVoiceTakesEffect) {
    test::TestEngine t({"AudioSystem"});
    AudioDevice& device = t.engine().system<AudioSystem>()->device();
    if (!device.hasFilters()) GTEST_SKIP() << "no EFX";
    SceneObject& o = t.make("source");
    auto& s = o.addComponent<AudioSource>();
    s.clip = longTone();
    s.loop = true;
    s.Play();
    t.frames(3);
    EXPECT_FALSE(device.filtered(0));
    auto& lp = o.addComponent<AudioLowPassFilter>();
    lp.cutoffFrequency = 3000;
    t.frames(1);
    EXPECT_TRUE(device.filtered(0)) << "a filter added";
    lp.setEnabled(false);
    t.frames(1);
    EXPECT_FALSE(device.filtered(0)) << "a filter switched off";
    lp.setEnabled(true);
    // The component is on again here, so it is the high cutoff alone that must leave the voice
    // unfiltered.
    lp.cutoffFrequency = 22000;
    t.frames(1);
    EXPECT_FALSE(device.filtered(0)) << "a filter opened";
}

} // namespace bq
