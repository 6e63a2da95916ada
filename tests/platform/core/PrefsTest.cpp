/*
 * Covers the life of a preferences file through a single store: loading it, refusing or setting
 * aside what cannot be loaded, and writing changes back. Saves go to a temporary file that is
 * renamed over the old one, and the beforeRename hook lets the tests fail or delay a write at
 * exactly that point. save() gives its result at once, while saveIfDirty() hands the write over,
 * so flush() has to come before a test looks at what such a write did. Most checks reopen the file
 * with a second store, so that they see the disk and not the memory of the first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <limits>
#include <sstream>
#include <thread>

#include <sys/stat.h>

#include "platform/core/Prefs.hpp"
#include "support/OwnAssets.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

EngineConfig inDir(const std::filesystem::path& dir) {
    EngineConfig c;
    c.dataDir = dir;
    return c;
}

TEST(Prefs, ValuesSurviveARestartWithTheirTypes) {
    test::TempDir dir;
    {
        // The inner block destroys the first engine before the second opens the same directory, so
        // the values can only come from the file.
        test::TestEngine t({}, inDir(dir.path()));
        Prefs& p = t.engine().prefs();
        p.setInt("levelReached", 7);
        p.setFloat("TotalFallLength", 150.0f);
        p.setString("SFX_State", "OFF");
        t.frames(1); // saved at the end of the frame that changed it
        EXPECT_FALSE(p.dirty());
    }
    test::TestEngine t({}, inDir(dir.path()));
    const Prefs& p = t.engine().prefs();
    EXPECT_EQ(p.getInt("levelReached"), 7);
    EXPECT_FLOAT_EQ(p.getFloat("TotalFallLength"), 150.0f) << "a whole float stays a float";
    EXPECT_EQ(p.getString("SFX_State", "ON"), "OFF");
    EXPECT_EQ(p.getInt("SFX_State", -1), -1) << "read as another type gives the default";
    EXPECT_EQ(p.getInt("JumpCount"), 0);
}

// Each case spoils the file in another way, and each must end alike: open() fails, the store is
// empty, one error names the file and the place, and one backup holds the old bytes.
TEST(Prefs, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string text;
        const char* place;
    };
    const Case cases[] = {
        {"nested thousands deep", "{\"x\": " + std::string(5000, '[') + std::string(5000, ']') + "}", "deep at line 1"},
        {"garbage", "\x01\x02not json", "line 1"},
        {"truncated", "{\"levelReached\": 4,\n \"JumpCount\": ", "line 2"},
        {"not an object", "[1, 2]", "object"},
        {"number out of range", R"({"JumpCount": 1e400})", "1e400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto file = dir.path() / "prefs.json";
        std::ofstream(file) << c.text;
        test::LogCapture log;
        Prefs p;
        EXPECT_FALSE(p.open(file));
        EXPECT_TRUE(p.values().empty());
        // The assertion guards front() below, which must not be called on an empty log.
        ASSERT_EQ(log.count(LogLevel::Error), 1);
        const std::string line = log.lines().front().second;
        EXPECT_NE(line.find("prefs.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.place), std::string::npos) << line;

        int backups = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) {
                ++backups;
                EXPECT_EQ(test::readFile(e.path()), c.text) << "the backup is the damaged file, byte for byte";
            }
        EXPECT_EQ(backups, 1);

        p.setInt("levelReached", 1);
        EXPECT_TRUE(p.save()) << "the fresh store writes a new file beside the backup";
    }
}

TEST(Prefs, ASaveInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.json";
    Prefs p;
    ASSERT_TRUE(p.open(file));
    p.setInt("levelReached", 3);
    ASSERT_TRUE(p.save());
    const std::string before = test::readFile(file);

    test::LogCapture log;
    p.setInt("levelReached", 9);
    // Returning false from the hook makes the save fail after the new content was written but
    // before it replaces the file.
    p.beforeRename = [] { return false; }; // the machine stops between the write and the rename
    EXPECT_FALSE(p.save());
    EXPECT_EQ(test::readFile(file), before);
    EXPECT_TRUE(p.dirty()) << "the change is kept for the next try";
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "no temporary file is left";

    // With the hook gone, the same pending 9 is saved without being set again, which shows that
    // the failed try did not drop it.
    p.beforeRename = nullptr;
    EXPECT_TRUE(p.save());
    Prefs again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getInt("levelReached"), 9);
}

// The store is never opened on a file here, yet save() succeeds and clears the dirty flag, so each
// later dirty() speaks only of the calls after it.
TEST(Prefs, OnlyARealChangeOfTheRightTypeIsStored) {
    Prefs p;
    p.setInt("JumpCount", 2);
    ASSERT_TRUE(p.save());
    p.setInt("JumpCount", 2);
    EXPECT_FALSE(p.dirty());

    test::LogCapture log;
    p.setFloat("JumpCount", 2.5f); // the file would not load again
    EXPECT_FALSE(p.dirty());
    EXPECT_EQ(p.getInt("JumpCount"), 2);
    EXPECT_EQ(log.count(LogLevel::Error), 1);

    // JSON has no NaN or infinity: the next start would throw the whole file away.
    p.setFloat("someFloat", std::numeric_limits<float>::quiet_NaN());
    // The log count runs on through the test: one error for the wrong type, then one each for NaN
    // and infinity, makes 3.
    p.setFloat("someFloat", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(p.dirty());
    EXPECT_EQ(log.count(LogLevel::Error), 3);

    p.setFloat("someUndeclaredKey", 2.0f);
    p.setInt("someUndeclaredKey", 2); // an undeclared key may change its type
    EXPECT_TRUE(p.dirty());
    EXPECT_EQ(p.getInt("someUndeclaredKey"), 2);
}

// Unlike damaged text, something that cannot be read at all is not moved aside: it stays in place
// and the store works in memory only.
TEST(Prefs, AFileThatCannotBeReadIsLeftAsItIsAndNothingIsSaved) {
    // Root reads any file whatever its mode, so the cases are files no one can read as text.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    // Opening a FIFO for reading normally blocks until a writer comes, so this case would hang a
    // start that simply opened the path.
    const Case cases[] = {
        {"a FIFO", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"a folder", [](const auto& f) { std::filesystem::create_directory(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto file = dir.path() / "prefs.json";
        c.make(file);
        test::LogCapture log;
        Prefs p;
        EXPECT_FALSE(p.open(file)) << "the start goes on without blocking";
        EXPECT_FALSE(p.saving());
        p.setInt("levelReached", 9);
        // With saving off, save() still returns true and logs nothing more; the single error below
        // comes from open().
        EXPECT_TRUE(p.save());
        ASSERT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_NE(log.lines().front().second.find("prefs.json: cannot be read"), std::string::npos);
        const auto status = std::filesystem::symlink_status(file).type();
        EXPECT_TRUE(status == std::filesystem::file_type::fifo || status == std::filesystem::file_type::directory);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no backup, no new file";
    }
}

TEST(Prefs, ALinkIsFollowedAndStaysALink) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "real");
    const auto target = dir.path() / "real" / "prefs.json";
    std::ofstream(target) << R"({"levelReached": 4})";
    const auto link = dir.path() / "prefs.json";
    // The link's target is relative to the folder the link is in, so it leads to real/prefs.json
    // inside the same temporary directory.
    std::filesystem::create_symlink("real/prefs.json", link);

    Prefs p;
    ASSERT_TRUE(p.open(link));
    EXPECT_EQ(p.getInt("levelReached"), 4);
    p.setInt("levelReached", 5);
    ASSERT_TRUE(p.save());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    Prefs again;
    // Opening the target directly proves that the 5 went through the link; a rename onto the link
    // itself would have left 4 there.
    ASSERT_TRUE(again.open(target));
    EXPECT_EQ(again.getInt("levelReached"), 5);
}

TEST(Prefs, SavesAreWrittenOffTheFrameAndOneAskedForDuringAWriteIsFolded) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.json";
    Prefs p;
    ASSERT_TRUE(p.open(file));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> writes = 0;
    // The hook runs on the writing thread while the test goes on, so the counter is atomic.
    // writes++ yields 0 only for the first write, which then waits for the promise; later ones
    // pass straight through.
    p.beforeRename = [&] {
        if (writes++ == 0) released.wait(); // the disk is slow with the first write
        return true;
    };
    p.setInt("JumpCount", 1);
    EXPECT_TRUE(p.saveIfDirty()) << "handed over, not waited for";
    while (writes == 0)
        std::this_thread::yield(); // the first write has reached the disk's slow part
    // The first write holds JumpCount 1 and is still stuck, so the values 2 to 5 pile up behind
    // it. Only the newest needs writing, which makes two writes in all and leaves 5 in the file.
    for (int n = 2; n <= 5; ++n) {
        p.setInt("JumpCount", n);
        EXPECT_TRUE(p.saveIfDirty());
    }
    EXPECT_FALSE(p.dirty());
    // The release must come before flush(), which would otherwise wait forever for the write that
    // is held back.
    release.set_value();
    p.flush();
    EXPECT_EQ(writes, 2) << "the four saves asked for during the first are one write";
    Prefs again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getInt("JumpCount"), 5);
}

TEST(Prefs, AFailedBackgroundWriteIsReportedAndTriedAgain) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.json";
    Prefs p;
    ASSERT_TRUE(p.open(file));
    p.beforeRename = [] { return false; };
    test::LogCapture log;
    p.setInt("levelReached", 2);
    EXPECT_TRUE(p.saveIfDirty());
    // flush() waits until the background write has failed; the error itself surfaces in the next
    // saveIfDirty(), which returns false and leaves the store dirty.
    p.flush();
    EXPECT_FALSE(p.saveIfDirty()) << "the failure is heard on the next frame";
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(p.dirty());
    p.beforeRename = nullptr;
    EXPECT_TRUE(p.save()) << "the quit does not wait out the retry";
    Prefs again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getInt("levelReached"), 2);
}

TEST(Prefs, AStoredIntPastAnIntIsClampedWithAWarning) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.json";
    std::ofstream(file)
        << R"({"JumpCount": 9999999999, "DiedCount": -9999999999, "levelReached": 18446744073709551615})";
    // The capture starts before open() so that it hears the warnings whether they come from
    // loading or from reading.
    test::LogCapture log;
    Prefs p;
    ASSERT_TRUE(p.open(file));
    EXPECT_EQ(p.getInt("JumpCount"), std::numeric_limits<int>::max());
    EXPECT_EQ(p.getInt("DiedCount"), std::numeric_limits<int>::min());
    // 18446744073709551615 is the largest unsigned 64-bit number. Taken as a signed one it would
    // turn into -1, so it must be clamped as unsigned to land on the maximum.
    EXPECT_EQ(p.getInt("levelReached"), std::numeric_limits<int>::max());
    ASSERT_EQ(log.count(LogLevel::Warning), 3);
    EXPECT_NE(log.lines().front().second.find("9999999999"), std::string::npos);
}

} // namespace
} // namespace bq
