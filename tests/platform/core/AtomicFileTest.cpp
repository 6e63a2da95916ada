// A save over a file is whole or not made at all, whatever an earlier crash left beside it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/AtomicFile.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

TEST(AtomicFile, LongerLeftoversOfAnEarlierCrashDoNotCorruptTheSave) {
    test::TempDir dir;
    const std::filesystem::path target = dir.path() / "prefs.json";
    std::ofstream(target) << R"({"old": 1})";
    // An earlier save died after writing its temporary files: every name a temporary file
    // could have here holds more bytes than the new text.
    const std::string junk(4096, 'x');
    for (const char* name : {"prefs.json.tmp", "prefs.json.tmp.0", "prefs.json~", ".prefs.json.tmp"})
        std::ofstream(dir.path() / name) << junk;

    const std::string text = R"({"levelReached": 4})";
    ASSERT_EQ(AtomicFile::write(target, text), "");
    EXPECT_EQ(test::readFile(target), text);

    const std::string shorter = "{}";
    ASSERT_EQ(AtomicFile::write(target, shorter), "");
    EXPECT_EQ(test::readFile(target), shorter) << "a shorter save after a longer one keeps nothing of it";
}

TEST(AtomicFile, AnInterruptedSaveLeavesTheOldFileWhole) {
    test::TempDir dir;
    const std::filesystem::path target = dir.path() / "cloud.json";
    const std::string before = R"({"SavedLevel": 5})";
    std::ofstream(target) << before;
    EXPECT_NE(AtomicFile::write(target, "{", [] { return false; }), "");
    EXPECT_EQ(test::readFile(target), before);
}

} // namespace
} // namespace bq
