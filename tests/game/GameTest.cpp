#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "support/TestEngine.hpp"

namespace bq {
namespace {

/// Runs the game binary headless with `args`; returns its exit status.
int runGame(const std::string& args, const test::TempDir& dir) {
    const std::string cmd = std::string("'") + BONQUIL_GAME_BINARY + "' --headless --data-dir '" + dir.path().string() +
                            "' " + args + " >'" + (dir.path() / "out.txt").string() + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

nlohmann::json readReport(const test::TempDir& dir) {
    std::ifstream in(dir.path() / "r.json");
    return nlohmann::json::parse(in);
}

TEST(Game, AHeadlessRunStopsAfterItsFramesAndReports) {
    test::TempDir dir;
    ASSERT_EQ(runGame("--frames 10 --report '" + (dir.path() / "r.json").string() + "'", dir), 0);
    const auto r = readReport(dir);
    EXPECT_EQ(r["frames"], 10);
    EXPECT_NEAR(r["time"].get<double>(), 10.0 / 60.0, 1e-3);
    // Until the level selection exists, a run with no scene named opens level 1 (build index 2);
    // then the start scene, or the level selection while the start scene has no interface.
    const std::filesystem::path assets = std::filesystem::path(BONQUIL_TEST_DATA) / "../../assets";
    const bool menus = std::filesystem::exists(assets / "scenes/level_select.json");
    const bool startHasMenu = std::ifstream(assets / "scenes/start.json").good() &&
                              nlohmann::json::parse(std::ifstream(assets / "scenes/start.json")).dump().find(
                                  "\"name\":\"Canvas\"") != std::string::npos;
    EXPECT_EQ(r["scene"]["buildIndex"], !menus ? 2 : startHasMenu ? 0 : 1);
    EXPECT_TRUE(r["prefs"].is_object());
    // The report sees what the quit stored (the music manager resets the video flag on quit).
    EXPECT_EQ(r["prefs"].value("IsFirstTimeLoadingVideo", -1), 0);
    EXPECT_TRUE(r["log"].contains("errors"));
    EXPECT_TRUE(r["log"].contains("warnings"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "bonquil.log"));
}

TEST(Game, ADamagedPreferencesFileIsKeptAsideAndTheGameStillStarts) {
    test::TempDir dir;
    std::ofstream(dir.path() / "prefs.json") << "{\"levelReached\": 12, \"Jump";
    ASSERT_EQ(runGame("--frames 5 --report '" + (dir.path() / "r.json").string() + "'", dir), 0);
    const auto r = readReport(dir);
    EXPECT_EQ(r["frames"], 5);
    EXPECT_GE(r["log"]["errors"].get<int>(), 1);
    bool kept = false;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        kept |= e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0;
    EXPECT_TRUE(kept);
}

TEST(Game, BadCommandLinesPrintTheUsageAndExitWithTwo) {
    for (const char* args : {"--no-such-option", "--frames -3", "--frames", "--window 12", "--level 85", "--locale xx",
                             "--scene no/such/scene.json", "--data-dir=", "--record no/such/folder/take.json"}) {
        test::TempDir dir;
        EXPECT_EQ(runGame(args, dir), 2) << args;
        std::ifstream in(dir.path() / "out.txt");
        const std::string out((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(out.find("usage: bonquil"), std::string::npos) << args << ": " << out;
    }
}

} // namespace
} // namespace bq
