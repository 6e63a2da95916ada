// The mix of a real level, captured headless: the cues a player must hear stand clear of the music,
// the music stays audible, and nothing comes near clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/audio/Listening.hpp"
#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

const std::string kData = BONQUIL_TEST_DATA;
const std::string kAssets = BONQUIL_SOURCE_ASSETS;
constexpr int kRate = 44100;

nlohmann::json events(const std::string& file) { return nlohmann::json::parse(std::ifstream(file))["events"]; }

// A shot into the first pit's spikes (a burst), then level 1's solution from the checkpoint:
// launches, a spike hit, the island's checkpoint and the win stinger in one run.
nlohmann::json burstThenSolution() {
    nlohmann::json out = nlohmann::json::array();
    const auto spikes = events(kData + "/levels/spikes_level01.json");
    for (int i = 0; i < 4; ++i)
        out.push_back(spikes[i]);
    for (auto e : events(kAssets + "/levels/solutions/solve_level01.json")) {
        e["t"] = e["t"].get<double>() + 4.1;
        out.push_back(e);
    }
    return out;
}

// The 16-bit stereo samples of the game's capture, as floats.
std::vector<float> readWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out;
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        std::int16_t v = 0;
        std::memcpy(&v, bytes.data() + at, 2);
        out.push_back(static_cast<float>(v) / 32768.0f);
    }
    return out;
}

std::vector<float> window(const std::vector<float>& stereo, double from, double to) {
    const auto at = [&](double t) { return std::min(stereo.size(), static_cast<std::size_t>(t * kRate) * 2); };
    return {stereo.begin() + static_cast<std::ptrdiff_t>(at(from)),
            stereo.begin() + static_cast<std::ptrdiff_t>(at(to))};
}

double peak(const std::vector<float>& stereo) {
    double p = 0;
    for (float s : stereo)
        p = std::max(p, static_cast<double>(std::abs(s)));
    return p;
}

double db(double ratio) { return 20 * std::log10(ratio); }

} // namespace

TEST(MixBalance, CuesStandClearOfTheMusicAndNothingPeaksAboveMinusOneDecibel) {
    test::TempDir dir;
    const auto input = dir.path() / "input.json";
    const auto wav = dir.path() / "mix.wav";
    std::ofstream(input) << nlohmann::json{{"events", burstThenSolution()}}.dump();
    test::GameRunSettings settings;
    settings.timeoutSeconds = 120;
    const test::GameRun run = test::runHeadless(dir,
                                                {"--offline", "--scene", kAssets + "/levels/level01.tmj", "--input",
                                                 input.string(), "--audio-capture", wav.string(), "--frames", "1300"},
                                                settings);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<float> mix = readWav(wav);
    ASSERT_GE(mix.size(), std::size_t{2} * kRate * 20);

    // Before the first shot only the music plays: the level's bed.
    const double music = test::rms(window(mix, 1.0, 4.8));
    EXPECT_GT(music, 0.025) << "the music is crushed to " << db(music) << " dBFS";

    struct Cue {
        const char* name;
        double from, to;
    };
    const Cue cues[] = {
        {"the launch", 5.05, 5.25},
        {"the spike burst", 6.4, 6.8},
        {"the checkpoint", 10.4, 11.3},
    };
    for (const Cue& c : cues) {
        SCOPED_TRACE(c.name);
        const double level = test::rms(window(mix, c.from, c.to));
        EXPECT_GE(db(level / music), 6.0) << db(level) << " dBFS over music at " << db(music) << " dBFS";
    }
    const double loudest = peak(mix);
    EXPECT_LT(db(loudest), -1.0) << "peak " << loudest;
}

} // namespace bq
