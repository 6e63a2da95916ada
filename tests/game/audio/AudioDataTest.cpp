/*
 * Plays small synthesized cues in a test engine and checks the stages a play passes through: the
 * saved sound switch, the choice of a clip, the controller and its source, and the release when
 * the sound ends. Play hands back a handle that reads as empty once its controller is destroyed,
 * so the tests hold handles across frames. Following and release happen as t.frames steps the
 * engine, so it must run before either is checked.
 */
#include <gtest/gtest.h>

#include "game/audio/AudioData.hpp"
#include "game/audio/AudioPoolManager.hpp"
#include "game/audio/AudioSourceController.hpp"
#include "game/common/PrefsKeys.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/Listening.hpp"
#include "platform/core/JsonFields.hpp"
#include "support/TestEngine.hpp"

namespace bq {

using json = nlohmann::json;

namespace {

// Attack and decay are 0 and sustain is 1, so the tone stays at full level for the hold and then
// fades: 0.05 + 0.01 = 0.06 s by default.
json tone(float freq, float seconds = 0.05f) {
    return {{"wave", "triangle"}, {"freq", freq},    {"attack", 0.0},  {"decay", 0.0},
            {"sustain", 1.0},     {"hold", seconds}, {"release", 0.01}};
}

// The fields come by value, so the clip added here does not reach the caller. A list that is
// given, even an empty one, is kept.
std::shared_ptr<AudioData> cue(json fields) {
    if (!fields.contains("SoundAssetsList")) fields["SoundAssetsList"] = {tone(440)};
    return AudioData::fromJson(fields, "test cue");
}

int controllers(test::TestEngine& t) {
    int n = 0;
    // A controller that is being destroyed can still be in the scene's list, so it is left out of
    // the count.
    for (const auto& o : t.scene().objects())
        n += o->name() == "AudioController" && !o->isDestroying();
    return n;
}

const std::string kThree = std::string(BONQUIL_TEST_DATA) + "/audio/three_clips.json";

} // namespace

TEST(AudioData, TheSoundSwitchDecidesWhetherAnythingIsMade) {
    test::TestEngine t({"AudioSystem"});
    auto c = cue({});
    EXPECT_TRUE(c->Play(Vec3{})) << "no \"SFX_State\" saved counts as on";
    t.engine().prefs().setString(PrefsKeys::SFX_State, "on");
    EXPECT_TRUE(c->Play(Vec3{})) << "anything but \"OFF\" plays";
    EXPECT_EQ(controllers(t), 2);

    t.engine().prefs().setString(PrefsKeys::SFX_State, PrefsKeys::Off);
    test::LogCapture log;
    SceneObject& parent = t.make("parent");
    EXPECT_FALSE(c->Play(Vec3{}));
    EXPECT_FALSE(c->Play(parent.transform()));
    EXPECT_EQ(controllers(t), 2) << "nothing is created";
    EXPECT_TRUE(log.lines().empty()) << "and nothing is logged";
}

TEST(AudioData, ARandomCueNeverRepeatsAndNeverStartsWithTheFirstClip) {
    test::TestEngine t;
    for (int run = 0; run < 20; ++run) {
        // A new cue each time, because the first pick after loading has a rule of its own. A plain
        // random choice among three clips would pass all 20 runs with a chance of (2/3)^20, about
        // 0.0003.
        auto c = cue({{"isRandom", true}, {"SoundAssetsList", {tone(300), tone(400), tone(500)}}});
        (void)c->GetClip();
        EXPECT_NE(c->chosenIndex(), 0) << "the first play after loading";
        int last = c->chosenIndex();
        for (int k = 0; k < 30; ++k) {
            (void)c->GetClip();
            EXPECT_NE(c->chosenIndex(), last);
            last = c->chosenIndex();
        }
    }
    // With one clip, a rule against repeats would leave nothing to choose, so the single clip must
    // be exempt.
    auto one = cue({{"isRandom", true}});
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(one->GetClip()) << "a single clip plays every time";
}

TEST(AudioData, ACueInListOrderSharesItsRotationBetweenAllItsPlayers) {
    test::TestEngine t({"AudioSystem"});
    // Two components that author the same cue get the same asset.
    LoadContext ctx;
    std::shared_ptr<AudioData> first, second;
    fromJson(json(kThree), first, ctx);
    fromJson(json(kThree), second, ctx);
    ASSERT_TRUE(first);
    ASSERT_EQ(first, second);
    std::vector<int> order;
    // The plays alternate between the two pointers. Separate rotations would show as 0, 0, 1, 1,
    // 2, 2 in first's index.
    for (int k = 0; k < 6; ++k) {
        (k % 2 ? second : first)->Play(Vec3{});
        order.push_back(first->chosenIndex());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST(AudioData, LevelsAndPitchReachTheSource) {
    test::TestEngine t({"AudioSystem"});
    // Volume and the clip's Lvl are decibels that add up: -6 - 6 = -12 dB gives 10^(-12/20) =
    // 0.251189. The result is capped at 1, and -80 dB counts as full silence, since a plain
    // conversion would give 0.0001 and miss the tolerance of 1e-5. Pitch is in semitones: 12 gives
    // 2^(12/12) = 2, while 30 would give 5.66 and is held at 4. With pitchLerpSize set, the last
    // row expects 1 and not 2.
    const struct {
        json fields;
        float volume, pitch;
    } cases[] = {
        {{{"Volume", -80}}, 0, 1},
        {{{"Volume", -100}}, 0, 1},
        {{{"Volume", 6}}, 1, 1},
        {{{"Volume", -6}, {"Lvl", {-6}}}, 0.251189f, 1},
        {{{"Lvl", json::array()}}, 1, 1}, // no entry for the clip: 0 dB
        {{{"Pitch", 12}}, 1, 2},
        {{{"Pitch", 30}}, 1, 4},
        {{{"Pitch", 12}, {"RandomPitch", 6}, {"pitchLerpSize", true}}, 1, 1},
    };
    for (const auto& c : cases) {
        Handle<AudioSourceController> h = cue(c.fields)->Play(Vec3{});
        ASSERT_TRUE(h);
        EXPECT_NEAR(h->source()->volume, c.volume, 1e-5f) << c.fields.dump();
        EXPECT_NEAR(h->source()->pitch, c.pitch, 1e-4f) << c.fields.dump();
    }
}

TEST(AudioData, ALoopingCueFollowsItsParentAndIsNeverReleased) {
    test::TestEngine t({"AudioSystem"});
    SceneObject& parent = t.make("parent");
    parent.transform().setPosition({3, 4, 0});
    auto loop = cue({{"isLoop", true}});
    Handle<AudioSourceController> h = loop->Play(parent.transform());
    ASSERT_TRUE(h);
    parent.transform().setPosition({5, 4, 0});
    // No frame has run since the move, so the controller has not followed yet.
    EXPECT_EQ(h->transform().position().x, 3) << "placed where the parent was at the play";
    // 120 frames go well past the 0.06 s clip, so a cue that did not loop would be released on the
    // way.
    for (int f = 0; f < 120; ++f) {
        parent.transform().setPosition({5.0f + f, 4, 0});
        t.frames(1);
        ASSERT_TRUE(h->claimed());
        EXPECT_FLOAT_EQ(h->transform().position().x, 5.0f + f);
    }
    // The parent goes; the sound stays where it was, still playing.
    parent.destroy();
    t.frames(2);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->claimed());
    // The parent's last position: 5 + 119 = 124.
    EXPECT_FLOAT_EQ(h->transform().position().x, 124.0f);
}

TEST(AudioData, AnEndedSoundIsReleasedOnceAndItsControllerGoes) {
    test::TestEngine t({"AudioSystem"});
    Handle<AudioSourceController> h = cue({})->Play(Vec3{});
    t.frames(10);
    EXPECT_FALSE(h) << "a released controller is destroyed; its holder's handle reads as absent";
    EXPECT_EQ(controllers(t), 0);

    test::LogCapture log;
    // Made without cue(), which would add a clip to the missing list.
    auto empty = AudioData::fromJson(json::object(), "empty cue");
    Handle<AudioSourceController> silent = empty->Play(Vec3{});
    EXPECT_TRUE(log.contains("No Audio Clips on Sounds list"));
    ASSERT_TRUE(silent);
    t.frames(1);
    EXPECT_FALSE(silent) << "released at its first step";
}

TEST(AudioData, ALongSessionOfShotsStaysFlat) {
    // Every played sound used to leave an idle controller with its source until the scene unloaded.
    test::TestEngine t({"AudioSystem"});
    auto c = cue({});
    for (int shot = 0; shot < 300; ++shot) {
        ASSERT_TRUE(c->Play(Vec3{static_cast<float>(shot % 7), 0, 0}));
        t.frames(4);
    }
    t.frames(10);
    EXPECT_EQ(controllers(t), 0);
    EXPECT_EQ(t.engine().system<AudioSystem>()->playingSources(), 0);
    nlohmann::json report;
    t.engine().system<AudioSystem>()->report(report);
    EXPECT_EQ(report["audio"]["sources"], 0) << "no source is left behind";
    EXPECT_LE(AudioPoolManager::Instance().pooled(), 1u);
}

TEST(AudioData, ABadCueNamesTheFileAndTheKey) {
    test::TestEngine t;
    EXPECT_THROW((void)AudioData::fromJson(json{{"Volum", 0}}, "x.json"), std::runtime_error);
    try {
        (void)AudioData::fromJson(json{{"Volume", "loud"}}, "x.json");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("x.json: Volume"), std::string::npos) << e.what();
    }
}

TEST(AudioData, EveryAuthoredCueLoads) {
    test::TestEngine t({"AudioSystem"});
    test::LogCapture log;
    int n = 0;
    for (const auto& f : std::filesystem::directory_iterator(t.engine().asset("audio/cues"))) {
        // load takes a path below the assets folder, so it is rebuilt from the file name.
        auto c = AudioData::load("audio/cues/" + f.path().filename().string());
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->SoundAssetsList.empty()) << f.path();
        for (const AudioClip& clip : c->SoundAssetsList)
            EXPECT_TRUE(clip) << f.path();
        EXPECT_TRUE(t.engine().system<AudioSystem>()->mixer().hasGroup(c->mixerGroup.name())) << f.path();
        ++n;
    }
    // Guards against a nearly empty folder, where the loop would check little or nothing and still
    // pass.
    EXPECT_GE(n, 25);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// Listening on the loopback device.

TEST(AudioData, APlayedCueIsHeardAndMutedGameplayIsSilent) {
    test::TestEngine t({"AudioSystem"});
    AudioSystem& audio = *t.engine().system<AudioSystem>();
    t.make("listener").addComponent<AudioListener>();
    auto c = cue({{"SoundAssetsList", {tone(440, 0.5f)}}, {"mixerGroup", "GameplaySFX"}});
    audio.setCapture(true);
    c->Play(Vec3{1, 0, 0});
    t.frames(15);
    EXPECT_GT(test::rms(audio.captured()), 0.05);

    // The first tone gets time to run out before the capture is cleared, so that what is measured
    // next comes from the second play alone.
    t.frames(30);
    audio.clearCapture();
    ASSERT_TRUE(audio.mixer().SetFloat("GameplaySFXVolume", -80));
    c->Play(Vec3{1, 0, 0});
    t.frames(15);
    EXPECT_LT(test::rms(audio.captured()), 1e-6);
}

} // namespace bq
