#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Prefs.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

nlohmann::json onDisk(const std::filesystem::path& file) { return nlohmann::json::parse(std::ifstream(file)); }

// What changes in scratch is the run's only: the file keeps the save, and the end puts every
// value back, a deleted key, a lowered rising key and a change made just before included.
TEST(Prefs, ScratchChangesNeverReachTheFileAndEndAsTheyBegan) {
    test::TempDir dir;
    EngineConfig config;
    config.dataDir = dir.path();
    test::TestEngine t({}, config);
    Prefs& p = t.engine().prefs();
    p.setInt("levelReached", 5);
    p.setInt("JumpCount", 12);
    t.frames(1);
    p.setString("SFX_State", "OFF"); // not saved yet when the scratch begins: it belongs to the save
    p.beginScratch();
    EXPECT_TRUE(p.inScratch());
    p.setInt("levelReached", 6);
    p.setInt("JumpCount", 14);
    p.deleteKey("SFX_State");
    p.setInt("BirdsCollected", 1);
    EXPECT_EQ(p.savedValues()["levelReached"], 5) << "the save as the scratch found it";
    t.frames(3);
    EXPECT_TRUE(p.save());
    p.flush();
    const nlohmann::json during = onDisk(p.file());
    EXPECT_EQ(during["levelReached"], 5);
    EXPECT_EQ(during["JumpCount"], 12);
    EXPECT_EQ(during["SFX_State"], "OFF");
    EXPECT_FALSE(during.contains("BirdsCollected"));

    p.endScratch();
    EXPECT_FALSE(p.inScratch());
    EXPECT_EQ(p.getInt("levelReached"), 5);
    EXPECT_EQ(p.getInt("JumpCount"), 12);
    EXPECT_EQ(p.getString("SFX_State"), "OFF");
    EXPECT_FALSE(p.hasKey("BirdsCollected"));
    p.setInt("JumpCount", 13); // saving works again afterwards
    t.frames(1);
    p.flush();
    EXPECT_EQ(onDisk(p.file())["JumpCount"], 13);
    EXPECT_EQ(onDisk(p.file())["levelReached"], 5);
}

} // namespace
} // namespace bq
