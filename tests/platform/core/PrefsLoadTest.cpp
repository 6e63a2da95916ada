/*
 * Checks what becomes of the preferences when their file is damaged or oversized. One bad value
 * costs only its own key: the rest is kept, a warning names the key and the original file is
 * copied aside. A file over the byte or key limit is not taken in at all: opening returns false
 * and the values start empty, yet a later save still works. The last test measures a generous save
 * against both limits to show how much room they leave.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/Prefs.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

// Finds copies by the fixed start of their name and leaves the ending open. Directory order is
// unspecified, so callers first assert that there is exactly one before they take the front.
std::vector<std::filesystem::path> backups(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) found.push_back(e.path());
    return found;
}

TEST(PrefsLoad, AKeyOfTheWrongTypeIsDroppedAndTheRestKept) {
    struct Case {
        const char* name;
        const char* text;
        const char* key;
    };
    // Each text has a good key on either side of the bad one, so reading must go on past the bad
    // key and not stop there.
    const Case cases[] = {
        {"wrong type", R"({"levelReached": 12, "JumpCount": "forty", "SFX_State": "OFF"})", "JumpCount"},
        {"wrong type in a family", R"({"levelReached": 12, "TRAJECTORY_State_5": 1.5, "SFX_State": "OFF"})",
         "TRAJECTORY_State_5"},
        {"nested value", R"({"levelReached": 12, "x": {"y": 1}, "SFX_State": "OFF"})", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto file = dir.path() / "prefs.json";
        std::ofstream(file) << c.text;
        test::LogCapture log;
        {
            // This scope ends before the file is opened again, so the second object can only know
            // what was saved to disk.
            Prefs p;
            p.open(file);
            EXPECT_EQ(p.getInt("levelReached"), 12);
            EXPECT_EQ(p.getString("SFX_State"), "OFF");
            EXPECT_FALSE(p.hasKey(c.key));
            EXPECT_EQ(log.count(LogLevel::Error), 0);
            ASSERT_EQ(log.count(LogLevel::Warning), 1);
            // Takes the first captured line of whatever level, so it relies on nothing being
            // logged before the warning.
            const std::string line = log.lines().front().second;
            EXPECT_NE(line.find("prefs.json"), std::string::npos) << line;
            EXPECT_NE(line.find(std::string("\"") + c.key + "\""), std::string::npos) << line;

            const auto copies = backups(dir.path());
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(test::readFile(copies.front()), c.text) << "the whole file is copied aside as it was";
            EXPECT_NE(line.find(copies.front().filename().string()), std::string::npos) << line;
            // In the first case this is the very key that was dropped, which shows that it can be
            // set again.
            p.setInt("JumpCount", 2);
            EXPECT_TRUE(p.save());
        }
        Prefs again;
        EXPECT_TRUE(again.open(file));
        EXPECT_EQ(again.getInt("levelReached"), 12);
        EXPECT_EQ(again.getInt("JumpCount"), 2);
        // The save left the bad key out, so opening the file again finds no damage and makes no
        // second copy.
        EXPECT_EQ(backups(dir.path()).size(), 1u) << "copied aside once";
    }
}

TEST(PrefsLoad, AFilePastTheLimitIsSetAsideUnread) {
    struct Case {
        const char* name;
        std::string text;
        const char* limit;
    };
    std::string manyKeys = "{";
    // Runs from k0 to k followed by kMaxKeys, one key over the limit, with a comma before each key
    // but the first.
    for (int i = 0; i < Prefs::kMaxKeys + 1; ++i)
        manyKeys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    manyKeys += "}";
    const Case cases[] = {
        {"bytes", R"({"levelReached": 3, "pad": ")" + std::string(Prefs::kMaxBytes, 'x') + "\"}", "bytes"},
        {"keys", manyKeys, "keys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto file = dir.path() / "prefs.json";
        std::ofstream(file) << c.text;
        test::LogCapture log;
        Prefs p;
        EXPECT_FALSE(p.open(file));
        EXPECT_TRUE(p.values().empty()) << "started from defaults";
        ASSERT_EQ(log.count(LogLevel::Error), 1);
        const std::string line = log.lines().front().second;
        EXPECT_NE(line.find("prefs.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.limit), std::string::npos) << line;
        const auto copies = backups(dir.path());
        ASSERT_EQ(copies.size(), 1u);
        // An equal size shows that the copy was not cut off at the limit.
        EXPECT_EQ(std::filesystem::file_size(copies.front()), c.text.size());
        p.setInt("levelReached", 1);
        EXPECT_TRUE(p.save());
        // The new file holds one short key, so a size under 100 bytes shows that nothing of the
        // oversized text came back.
        EXPECT_LT(std::filesystem::file_size(file), 100u);
    }
}

TEST(PrefsLoad, ARealSaveIsFarBelowTheLimits) {
    // Every key the game writes, one trajectory state per level and long strings.
    Prefs p;
    // The largest 32-bit int has ten digits, so these counters take up as much text as a positive
    // one can.
    for (const char* k : {"levelReached", "JumpCount", "DiedCount", "BrokeHeartCount", "BirdsCollected",
                          "CheckpointCount", "CloudLandOn", "languageIndex", "SessionCount", "HasRate"})
        p.setInt(k, 2147483647);
    for (int level = 0; level < 200; ++level)
        p.setInt("TRAJECTORY_State_" + std::to_string(level), 1);
    p.setString("SFX_State", std::string(64, 'x'));
    const std::string text = p.values().dump(2) + "\n";
    // A twentyfold margin. There are 10 + 200 + 1 = 211 keys here, so the next line needs kMaxKeys
    // to be above 4,220.
    EXPECT_LT(text.size() * 20, static_cast<std::size_t>(Prefs::kMaxBytes));
    EXPECT_LT(p.values().size() * 20, static_cast<std::size_t>(Prefs::kMaxKeys));
}

} // namespace
} // namespace bq
