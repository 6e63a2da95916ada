/*
 * Checks that rendered sounds are written to the disk cache only while the disk has room to spare.
 * The free space is faked, sounds are made from recipes, and the cache files and warnings are
 * counted.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/AtomicFile.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

nlohmann::json tone(float freq) {
    return {{"wave", "triangle"}, {"freq", freq}, {"attack", 0.0},  {"decay", 0.0},
            {"sustain", 1.0},     {"hold", 0.05}, {"release", 0.01}};
}

// The override is static and would leak into later tests, so the destructor puts back -1. It does
// not restore an earlier value, so two of these must not overlap.
struct DiskFree {
    explicit DiskFree(std::int64_t bytes) { AtomicFile::freeBytesForTests = bytes; }
    ~DiskFree() { AtomicFile::freeBytesForTests = -1; }
};

std::size_t cached(const std::filesystem::path& dataDir) {
    // With the error code a missing cache directory counts as 0 files instead of throwing.
    std::error_code ec;
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dataDir / "audio-cache", ec)) {
        (void)e;
        ++n;
    }
    return n;
}

TEST(AudioCacheSpace, TheCacheYieldsTheLastSpaceOfTheDiskToTheSaves) {
    test::TestEngine t;
    const auto dataDir = t.engine().config().dataDir;
    AudioClip::forgetRendered();
    test::LogCapture log;
    {
        DiskFree nearlyFull(3 << 20);
        EXPECT_TRUE(AudioClip::fromRecipe("a", tone(311)));
        EXPECT_TRUE(AudioClip::fromRecipe("b", tone(313))) << "the sound is still made, only not kept";
        EXPECT_EQ(cached(dataDir), 0u);
        ASSERT_EQ(log.count(LogLevel::Warning), 1) << "said once, not once a sound";
        const std::string line = log.lines().front().second;
        EXPECT_NE(line.find("audio-cache"), std::string::npos) << line;
    }
    DiskFree roomy(std::int64_t{8} << 30);
    // A new frequency makes a new recipe, which has to be rendered.
    EXPECT_TRUE(AudioClip::fromRecipe("c", tone(317)));
    EXPECT_EQ(cached(dataDir), 1u);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

} // namespace
} // namespace bq
