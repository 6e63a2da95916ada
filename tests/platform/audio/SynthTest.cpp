/*
 * Checks sound making from note names up to cached clips. Recipes are given as JSON and rendered
 * to samples, either as a single voice, as layers or as a sequenced song, and the tests look at
 * length, range, loop joins and error texts. The last test follows a clip through memory and the
 * disk cache, including a damaged cache file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <cmath>
#include <filesystem>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/Sequencer.hpp"
#include "platform/audio/Synth.hpp"
#include "support/TestEngine.hpp"

namespace bq {

using json = nlohmann::json;

TEST(Synth, NoteNames) {
    EXPECT_NEAR(Synth::noteFrequency("A4"), 440.0f, 1e-3f);
    // C4 lies nine semitones below A4: 440 x 2^(-9/12) = 261.626.
    EXPECT_NEAR(Synth::noteFrequency("C4"), 261.626f, 1e-2f);
    EXPECT_NEAR(Synth::noteFrequency("F#3"), Synth::noteFrequency("Gb3"), 1e-3f);
    EXPECT_NEAR(Synth::noteFrequency("A5"), 880.0f, 1e-2f);
    for (const char* bad : {"", "H4", "C", "C#", "Cx4"})
        EXPECT_THROW((void)Synth::noteFrequency(bad), RecipeError) << bad;
}

TEST(Synth, RendersTheSameSamplesEveryTimeWithinRange) {
    const json recipe = json::parse(R"({"layers": [
        {"wave": "saw", "freq": 220, "freqEnd": 440, "vibrato": {"rate": 5, "depth": 0.5}, "filter": {"type": "lowpass", "cutoff": 3000}},
        {"wave": "noise", "gain": -12}]})");
    const auto a = Synth::render(recipe), b = Synth::render(recipe);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // The layers give no envelope times, so the length must follow from the defaults of a fresh
    // voice, within two samples of rounding.
    SynthVoice v;
    EXPECT_NEAR(static_cast<double>(a.size()), (v.attack + v.decay + v.hold + v.release) * Synth::kSampleRate, 2);
    for (float s : a)
        ASSERT_LE(std::abs(s), 1.0f);
}

// Half a second holds 165.5 periods of 331 Hz, so the end of the loop does not fall on a whole
// period by itself. The note is also held longer than the loop, and the given length must win.
TEST(Synth, ALoopJoinsItsEndToItsStartWithoutAClick) {
    const auto s = Synth::render(json::parse(R"({"loop": true, "length": 0.5, "wave": "triangle", "freq": 331,
        "attack": 0, "decay": 0, "sustain": 1, "hold": 1, "release": 0.01})"));
    ASSERT_EQ(s.size(), static_cast<std::size_t>(0.5 * Synth::kSampleRate));
    // One sample of a 331 Hz triangle moves at most 4 * 331 / 44100 of full scale.
    EXPECT_LT(std::abs(s.front() - s.back()), 0.05f);
}

TEST(Synth, BadRecipesNameThePlace) {
    // Each recipe breaks one rule, and the error must contain the place. Two limits depend on
    // sums: at 20 beats a minute and one step a beat, a step lasts 3 s, so some thirty steps
    // repeated seven times pass 600 s. In the last case the steps are short, but 20 notes x 4
    // repeats with a 10 s release make over 800 s of voices.
    const struct {
        const char* recipe;
        const char* place;
    } cases[] = {
        {R"({"layers": [{"wave": "organ"}]})", "layers[0].wave"},
        {R"({"freq": "high"})", "recipe.freq"},
        {R"({"type": "song", "instruments": {}, "tracks": [{"instrument": "x", "steps": "C4"}]})", "tracks[0]"},
        {R"({"type": "song", "instruments": {"p": {}}, "tracks": [{"instrument": "p", "steps": "C4 Q9"}]})", "step 1"},
        // Parameters past their range would ask for terabytes of samples or minutes of rendering.
        {R"({"type": "song", "bpm": 1e-7, "instruments": {"p": {}}, "tracks": [{"instrument": "p", "steps": "C4"}]})",
         "song.bpm: 1e-07 is outside 20.0 to 400.0"},
        {R"({"type": "song", "instruments": {"p": {"release": 20000}}, "tracks": [{"instrument": "p", "steps": "C4"}]})",
         "instruments.p.release: 20000 is outside"},
        {R"({"release": 20000})", "recipe.release"},
        {R"({"freq": 1e30})", "recipe.freq: 1e+30 is outside"},
        {R"({"wave": 3})", "recipe.wave: expected a string"},
        {R"({"harmonics": [1, 2, -1]})", "recipe.harmonics: -1 is not an amplitude"},
        {R"({"layers": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}]})",
         "layers: expected an array of 1 to 16"},
        {R"({"filter": {"q": 0}})", "recipe.filter.q"},
        {R"({"type": "song", "instruments": {"p": {}}, "tracks": [{"instrument": "p", "steps": "C4 C4", "repeat": 1e9}]})",
         "tracks[0].repeat"},
        {R"({"type": "song", "bpm": 20, "stepsPerBeat": 1, "instruments": {"p": {}},
             "tracks": [{"instrument": "p", "steps": "C4 - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -", "repeat": 7}]})",
         "tracks[0]: its steps last more than 600 s"},
        {R"({"type": "song", "bpm": 400, "instruments": {"p": {"release": 10}},
             "tracks": [{"instrument": "p", "steps": "C4+C4+C4+C4+C4+C4+C4+C4+C4+C4 C4+C4+C4+C4+C4+C4+C4+C4+C4+C4", "repeat": 4}]})",
         "ten minutes of voices"}};
    for (const auto& c : cases) {
        try {
            (void)Synth::render(json::parse(c.recipe));
            // Reached only if the render did not throw. An exception of another type is not caught
            // here and fails the test too.
            ADD_FAILURE() << c.recipe;
        } catch (const RecipeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << e.what();
        }
    }
}

// Seven rests come first, so the only note starts at 0.875 s. Its 0.3 s release runs past the 1 s
// end and has to be added to the beginning, without making the loop longer.
TEST(Sequencer, ASongLastsItsStepsAndALoopWrapsItsTail) {
    const json song = json::parse(R"({"type": "song", "bpm": 120, "stepsPerBeat": 4, "loop": true,
        "instruments": {"p": {"wave": "sine", "release": 0.3}},
        "tracks": [{"instrument": "p", "steps": ". . . . . . . C5"}]})");
    const auto s = Sequencer::render(song);
    // Eight steps of an eighth of a second at 120 beats a minute, four steps a beat.
    EXPECT_EQ(s.size(), static_cast<std::size_t>(8 * 0.125 * Synth::kSampleRate));
    double head = 0;
    // These 2000 samples are about 45 ms, well inside the first rest, so without the wrapped tail
    // they would be silent.
    for (std::size_t i = 0; i < 2000; ++i)
        head += std::abs(s[i]);
    EXPECT_GT(head, 1.0) << "the last note's release rings on at the start of the loop";
}

TEST(AudioClip, RendersOnceAndKeepsTheClipInTheDataDirectory) {
    test::TestEngine t;
    const AudioClip a = AudioClip::load("sfx/button_click");
    ASSERT_TRUE(a);
    EXPECT_GT(a.length(), 0.05f);
    const json recipe = json::parse(R"({"wave": "sine", "freq": 123})");
    const AudioClip b = AudioClip::fromRecipe("t", recipe);
    char name[32];
    // The cache file is named after the recipe's hash as 16 hex digits, so the clip's own name
    // plays no part. With the extension and the final zero that takes 21 of the 32 bytes.
    std::snprintf(name, sizeof name, "%016llx.pcm", static_cast<unsigned long long>(AudioClip::recipeHash(recipe)));
    EXPECT_TRUE(std::filesystem::exists(t.dataDir() / "audio-cache" / name));
    EXPECT_TRUE(AudioClip::fromRecipe("again", recipe) == b) << "the same recipe is the same clip";

    // From the disk cache a clip comes back the same; a cache file whose header lies about its
    // length is not believed (the clip is rendered again and the file rewritten).
    const auto cached = t.dataDir() / "audio-cache" / name;
    const auto size = std::filesystem::file_size(cached);
    // Empties the memory cache, so the next call cannot simply return the clip it already has.
    AudioClip::forgetRendered();
    const AudioClip fromDisk = AudioClip::fromRecipe("disk", recipe);
    ASSERT_EQ(fromDisk.data()->samples.size(), b.data()->samples.size());
    {
        // Opening for both reading and writing keeps the existing contents, so only the length
        // field changes. The enclosing block closes the stream, which gets the bytes to disk
        // before the clip is asked for again.
        std::fstream f(cached, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(12);
        // Far more than the file holds; a reader that trusted it would allocate for it and run
        // past the end.
        const std::uint32_t huge = 100'000'000;
        f.write(reinterpret_cast<const char*>(&huge), 4);
    }
    AudioClip::forgetRendered();
    const AudioClip again = AudioClip::fromRecipe("torn", recipe);
    EXPECT_EQ(again.data()->samples.size(), b.data()->samples.size());
    EXPECT_EQ(std::filesystem::file_size(cached), size) << "rewritten whole";

    test::LogCapture log;
    // A missing recipe gives an empty clip and a log line naming the file.
    EXPECT_FALSE(AudioClip::load("sfx/no_such_sound"));
    EXPECT_TRUE(log.contains("no_such_sound.json"));
}

} // namespace bq
