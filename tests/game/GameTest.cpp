/*
 * Starts the game headless in a temporary data folder and judges it from outside, by its exit
 * status, its output, its JSON report and the files it leaves there. A good run is asserted to
 * exit with 0 before its report is read, since a failed start may leave nothing worth reading.
 * Refused command lines must exit with 2 and print the usage.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"

namespace bq {
namespace {

TEST(Game, AHeadlessRunStopsAfterItsFramesAndReports) {
    test::TempDir dir;
    const test::GameRun run = test::runHeadless(dir, {"--frames", "10"});
    ASSERT_EQ(run.status, 0) << run.output;
    const auto& r = run.report;
    EXPECT_EQ(r["frames"], 10);
    // Headless time advances by a fixed 1/60 s a frame: 10 frames make 0.1667 s, whatever the
    // machine's speed.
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
    // The text stops inside a key, so it cannot be parsed as JSON.
    std::ofstream(dir.path() / "prefs.json") << "{\"levelReached\": 12, \"Jump";
    const test::GameRun run = test::runHeadless(dir, {"--frames", "5"});
    ASSERT_EQ(run.status, 0) << run.output;
    const auto& r = run.report;
    EXPECT_EQ(r["frames"], 5);
    EXPECT_GE(r["log"]["errors"].get<int>(), 1);
    bool kept = false;
    // What follows the prefix is not fixed, so the folder is searched by the start of the name.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        kept |= e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0;
    EXPECT_TRUE(kept);
}

TEST(Game, BadCommandLinesPrintTheUsageAndExitWithTwo) {
    // Each text is split into words, so a bare "--frames" is an option whose value is missing.
    for (const char* args : {"--no-such-option", "--frames -3", "--frames", "--window 12", "--level 85", "--locale xx",
                             "--scene no/such/scene.json", "--data-dir=", "--record no/such/folder/take.json",
                             "--ui-font no/such/font.ttf"}) {
        test::TempDir dir;
        const test::GameRun r = test::runHeadless(dir, test::words(args));
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find("usage: bonquil"), std::string::npos) << args << ": " << r.output;
    }
}

TEST(Game, AFileWhereAFolderOrAFontBelongsIsRefusedAtStart) {
    test::TempDir dir;
    const std::string notes = (dir.path() / "notes.txt").string();
    std::ofstream(notes) << "not a folder, not a font\n";
    // These paths exist, so the start must check what kind of thing they are, not just that they
    // are there.
    const std::pair<const char*, std::string> cases[] = {
        {"--data-dir", notes}, {"--ui-font", notes}, {"--ui-font", dir.path().string()}};
    for (const auto& [option, value] : cases) {
        const test::GameRun r = test::runHeadless(dir, {option, value, "--frames", "2"});
        EXPECT_EQ(r.status, 2) << option << " " << value;
        EXPECT_NE(r.output.find("usage: bonquil"), std::string::npos) << option << " " << value << ": " << r.output;
    }
}

} // namespace
} // namespace bq
