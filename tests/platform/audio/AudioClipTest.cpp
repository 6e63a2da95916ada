/*
 * Checks that clips prepared ahead by workers match those rendered directly, sample for sample. A
 * temporary asset tree holds two good recipes, a broken one and a scene naming one of them;
 * preparation starts from that scene, and the clips are then loaded by name.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/Synth.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

using json = nlohmann::json;

json tone(float freq, float seconds) {
    return {{"wave", "triangle"}, {"freq", freq},    {"attack", 0.0},  {"decay", 0.0},
            {"sustain", 1.0},     {"hold", seconds}, {"release", 0.01}};
}

} // namespace

TEST(AudioClip, SoundsPreparedOnWorkersAreTheSoundsMadeInPlace) {
    test::TempDir assets;
    test::writeFile(assets.path() / "audio/music/theme.json", tone(220, 1.5f).dump());
    test::writeFile(assets.path() / "audio/sfx/beep.json", tone(880, 0.05f).dump());
    // No such wave exists, so this recipe fails to render.
    test::writeFile(assets.path() / "audio/sfx/broken.json", json{{"wave", "kazoo"}}.dump());
    test::writeFile(assets.path() / "scenes/first.json", R"({"clip": "sfx/beep"})");
    EngineConfig config;
    config.assetsDir = assets.path();
    test::TestEngine t({}, config);
    // Rendered clips outlive an engine, so leftovers from other tests are dropped before
    // preparing.
    AudioClip::forgetRendered();

    AudioClip::prepareAll(assets.path() / "scenes/first.json");
    const AudioClip beep = AudioClip::load("sfx/beep"), theme = AudioClip::load("music/theme");
    test::LogCapture log;
    // Loading gives an empty clip instead of throwing, and the error is logged during this call,
    // after the capture began.
    EXPECT_FALSE(AudioClip::load("sfx/broken"));
    EXPECT_TRUE(log.contains("broken.json")) << "a recipe a worker could not make is reported where it is asked for";
    AudioClip::finishPreparing();

    ASSERT_TRUE(beep);
    ASSERT_TRUE(theme);
    EXPECT_EQ(beep.name(), "sfx/beep");
    EXPECT_EQ(beep.data()->samples, Synth::render(tone(880, 0.05f)));
    EXPECT_EQ(theme.data()->samples, Synth::render(tone(220, 1.5f)));
    EXPECT_TRUE(AudioClip::load("sfx/beep") == beep) << "made once";
    int cached = 0;
    for (const auto& f : std::filesystem::directory_iterator(t.dataDir() / "audio-cache"))
        cached += f.path().extension() == ".pcm";
    EXPECT_EQ(cached, 2) << "both kept on disk for the next start";
    AudioClip::forgetRendered();
}

} // namespace bq
