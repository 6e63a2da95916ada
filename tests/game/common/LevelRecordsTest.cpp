// Each level's best stars, shots and time: what a win earns, what it beats, and what a saved
// game from before the stars, or a damaged one, reads as.
#include <gtest/gtest.h>

#include <fstream>

#include "game/common/LevelRecords.hpp"
#include "platform/core/Prefs.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// The stars add up from three independent parts, so a win is worth at least 1: a heart lost but in
// par gives 1 + 0 + 1 = 2. A par of 0 stands for unknown and earns nothing, which leaves a
// single-shot win with every heart at 2.
TEST(LevelRecords, AStarForTheWinOneForEveryHeartKeptAndOneForPar) {
    struct Case {
        const char* name;
        bool keptHearts;
        int shots, par, stars;
    };
    const Case cases[] = {
        {"every heart, in par", true, 2, 2, 3},     {"every heart, under par", true, 1, 2, 3},
        {"a heart lost, in par", false, 2, 2, 2},   {"every heart, over par", true, 3, 2, 2},
        {"a heart lost, over par", false, 5, 2, 1}, {"no par known", true, 1, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelRecords::starsFor(c.keptHearts, c.shots, c.par), c.stars) << c.name;
}

TEST(LevelRecords, AWinKeepsTheBestAndSaysWhatItBeat) {
    Prefs prefs;
    EXPECT_EQ(LevelRecords::stars(prefs, 4), 0);
    // With nothing stored, stars read as 0 but shots as -1, so a missing record cannot be mistaken
    // for a count.
    EXPECT_EQ(LevelRecords::bestShots(prefs, 4), -1);

    const LevelRecords::Beaten first = LevelRecords::record(prefs, 4, {2, 5, 40});
    EXPECT_FALSE(first.shots) << "a first win has nothing to beat";
    EXPECT_FALSE(first.time);

    // The values are stars, shots and seconds: 3 shots beat 5, while 55 s do not beat 40 s.
    const LevelRecords::Beaten fewer = LevelRecords::record(prefs, 4, {3, 3, 55});
    EXPECT_TRUE(fewer.shots);
    EXPECT_FALSE(fewer.time);

    // Compared with the best so far and not with the previous run: 30 s beat the 40 s of the first
    // win, and 6 shots lose to 3.
    const LevelRecords::Beaten worse = LevelRecords::record(prefs, 4, {1, 6, 30});
    EXPECT_FALSE(worse.shots);
    EXPECT_TRUE(worse.time);

    // Each value keeps its own best, so the record mixes runs: 3 stars and 3 shots from the
    // second, 30 s from the third.
    EXPECT_EQ(LevelRecords::stars(prefs, 4), 3) << "a worse run never takes stars away";
    EXPECT_EQ(LevelRecords::bestShots(prefs, 4), 3);
    EXPECT_FLOAT_EQ(LevelRecords::bestTime(prefs, 4), 30);
    EXPECT_EQ(LevelRecords::stars(prefs, 5), 0) << "records are kept per level";
    // Saved games hold these key names, so renaming them would lose the players' records.
    EXPECT_EQ(prefs.getInt("LevelStars_4"), 3);
    EXPECT_EQ(prefs.getInt("LevelBestShots_4"), 3);
}

TEST(LevelRecords, TotalsAndDigitsCountEveryLevel) {
    Prefs prefs;
    prefs.setInt("LevelStars_1", 3);
    prefs.setInt("LevelStars_2", 1);
    prefs.setInt("LevelStars_30", 2);
    // The arguments are the first level and how many to count: levels 1 to 28 give 3 + 1 = 4, and
    // levels 29 to 56 only the 2 of level 30.
    EXPECT_EQ(LevelRecords::totalStars(prefs, 1, 28), 4);
    EXPECT_EQ(LevelRecords::totalStars(prefs, 29, 28), 2);
    const std::string digits = LevelRecords::starDigits(prefs, 84);
    ASSERT_EQ(digits.size(), 84u);
    EXPECT_EQ(digits.substr(0, 3), "310");
    // One character per level with level 1 at index 0, so level 30 is at index 29.
    EXPECT_EQ(digits[29], '2');
}

TEST(LevelRecords, AnOlderSaveLoadsAsBeforeAndABadValueIsDropped) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.json";
    // A save from before the stars, then one with a damaged family value and one out of range.
    std::ofstream(file) << R"({"levelReached": 12, "JumpCount": 40, "LevelStars_2": "three", "LevelStars_3": 9,
                            "LevelBestTime_3": "fast"})";
    test::LogCapture log;
    Prefs prefs;
    // A false result does not mean that nothing was loaded: the sound values of the same file are
    // kept, as the next checks show.
    EXPECT_FALSE(prefs.open(file)) << "the wrong-typed values are dropped";
    EXPECT_EQ(prefs.getInt("levelReached"), 12);
    EXPECT_EQ(prefs.getInt("JumpCount"), 40);
    EXPECT_FALSE(prefs.hasKey("LevelStars_2"));
    EXPECT_FALSE(prefs.hasKey("LevelBestTime_3"));
    EXPECT_EQ(LevelRecords::stars(prefs, 2), 0);
    EXPECT_EQ(LevelRecords::stars(prefs, 3), 3) << "past the most a level offers reads as the most";
    // A negative time means no record, which is how the dropped "fast" has to read.
    EXPECT_LT(LevelRecords::bestTime(prefs, 3), 0);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    // Three values in the file are bad, two by type and one by range, and a damaged save is worth
    // warnings but no error.
    EXPECT_GE(log.count(LogLevel::Warning), 3);
}

} // namespace
} // namespace bq
