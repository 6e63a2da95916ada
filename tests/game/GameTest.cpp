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
    // A run with no scene named opens the start scene.
    EXPECT_EQ(r["scene"]["buildIndex"], 0);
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
                             "--scene no/such/scene.json", "--data-dir=", "--record no/such/folder/take.json",
                             "--ui-font no/such/font.ttf"}) {
        test::TempDir dir;
        EXPECT_EQ(runGame(args, dir), 2) << args;
        std::ifstream in(dir.path() / "out.txt");
        const std::string out((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(out.find("usage: bonquil"), std::string::npos) << args << ": " << out;
    }
}

TEST(Game, AFileWhereAFolderOrAFontBelongsIsRefusedAtStart) {
    test::TempDir dir;
    const std::string notes = (dir.path() / "notes.txt").string();
    std::ofstream(notes) << "not a folder, not a font\n";
    for (const std::string& args : {"--data-dir '" + notes + "'", "--ui-font '" + notes + "'",
                                   "--ui-font '" + dir.path().string() + "'"}) {
        EXPECT_EQ(runGame(args + " --frames 2", dir), 2) << args;
        std::ifstream in(dir.path() / "out.txt");
        const std::string out((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(out.find("usage: bonquil"), std::string::npos) << args << ": " << out;
    }
}

} // namespace
} // namespace bq
