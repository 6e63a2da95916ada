// A level map's checked-in solution: missing, still winning, or stale after an edit.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"
#include "tools/solver/LevelSolver.hpp"
#include "tools/solver/SolutionCheck.hpp"

namespace bq {
namespace {

// Puts three maps through the check with the game binary and looks at the kind and the message of
// each verdict. Level 1 is checked as it stands, then again as an edited copy in a temporary
// directory, against a solution recorded for the unedited layout.
const std::filesystem::path kAssets = BONQUIL_SOURCE_ASSETS;

TEST(SolutionCheck, TellsAMissingAWinningAndAStaleSolutionApart) {
    const std::filesystem::path level1 = kAssets / "levels/level01.tmj";
    EXPECT_EQ(LevelSolver::solutionFor(level1).filename(), "solve_level01.json");

    const auto wins = SolutionCheck::check(level1, LevelSolver::solutionFor(level1), test::gameBinary());
    EXPECT_EQ(wins.kind, SolutionCheck::Kind::Wins) << wins.line;

    const std::filesystem::path fixture = std::filesystem::path(BONQUIL_TEST_DATA) / "levels/solver_one_shot.tmj";
    const auto missing = SolutionCheck::check(fixture, LevelSolver::solutionFor(fixture), test::gameBinary());
    EXPECT_EQ(missing.kind, SolutionCheck::Kind::Missing) << missing.line;
    EXPECT_NE(missing.line.find("no solution"), std::string::npos) << missing.line;

    // The gate moved to the far end of the level after the solution was written.
    test::TempDir dir;
    auto map = nlohmann::json::parse(std::ifstream(level1));
    for (auto& layer : map["layers"]) {
        // Indexing a non-const JSON object with an absent key would add a null "objects" to the
        // layer, and so to the edited map.
        if (!layer.contains("objects")) continue;
        for (auto& o : layer["objects"])
            if (o.value("class", o.value("type", "")) == "Gate") o["x"] = 96;
    }
    // The name stays level01.tmj, since the solution is looked up from the map's path.
    const std::filesystem::path edited = dir.path() / "level01.tmj";
    // The unnamed stream closes at the end of the statement, so the map is fully written before
    // the check opens it.
    std::ofstream(edited) << map.dump();
    const auto stale = SolutionCheck::check(edited, LevelSolver::solutionFor(edited), test::gameBinary());
    EXPECT_EQ(stale.kind, SolutionCheck::Kind::Stale) << stale.line;
    EXPECT_NE(stale.line.find("no longer wins"), std::string::npos) << stale.line;
}

} // namespace
} // namespace bq
