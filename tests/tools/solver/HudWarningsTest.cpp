// A designer's check warns of a bird or the gate under the HUD in a resting view of the solution.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.hpp"
#include "support/TestEngine.hpp"
#include "tools/solver/LevelSolver.hpp"
#include "tools/solver/SolutionCheck.hpp"

namespace bq {
namespace {

const std::filesystem::path kAssets = BONQUIL_SOURCE_ASSETS;

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// Level 3 with its top ledge and gate two units higher, where the pause button covered the gate.
TEST(HudWarnings, AGateUnderThePauseButtonIsWarnedOfWithoutFailingTheMap) {
    test::TempDir dir;
    auto map = nlohmann::json::parse(std::ifstream(kAssets / "levels/level03.tmj"));
    for (auto& layer : map["layers"]) {
        if (!layer.contains("objects")) continue;
        for (auto& o : layer["objects"]) {
            const std::string kind = o.value("class", o.value("type", ""));
            const bool ledge = kind == "Ground" && o["x"].get<double>() >= 21 * 32;
            if (kind != "Gate" && !ledge) continue;
            o["y"] = o["y"].get<double>() - 64;
            if (ledge) o["height"] = o["height"].get<double>() + 64;
        }
    }
    const std::filesystem::path edited = dir.path() / "level03.tmj";
    std::ofstream(edited) << map.dump();
    const test::GameRun r = test::runGame({"--check-level", edited.string()});
    EXPECT_NE(r.out.find(edited.string() + ": ok\n"), std::string::npos) << r.out;
    const std::size_t warning =
        r.out.find(edited.string() + ": warning: the gate \"Gate\" at (23.50, 14.40) lies under \"PauseButton\"");
    ASSERT_NE(warning, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(1280x720)", warning), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("(1024x768)"), std::string::npos) << "the taller view shows the gate clear: " << r.out;
}

class ClearOfTheHud : public testing::TestWithParam<int> {};

// Every level map: each resting view of its solution keeps the birds and the gate clear of the HUD, on
// a wide screen and a 4:3 one.
TEST_P(ClearOfTheHud, EveryRestingViewOfTheSolution) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/level%02d.tmj", GetParam());
    const std::filesystem::path level = kAssets / name;
    const std::filesystem::path solution = LevelSolver::solutionFor(level);
    const SolutionCheck::Verdict wide = SolutionCheck::check(level, solution, test::gameBinary());
    EXPECT_EQ(wide.kind, SolutionCheck::Kind::Wins) << wide.line;
    EXPECT_EQ(joined(wide.warnings), "");
    EXPECT_EQ(joined(SolutionCheck::hudWarnings(level, solution, test::gameBinary(), {1024, 768})), "");
}

INSTANTIATE_TEST_SUITE_P(Forest, ClearOfTheHud, testing::ValuesIn(std::vector<int>{BONQUIL_LEVEL_NUMBERS}),
                         [](const testing::TestParamInfo<int>& i) { return "level" + std::to_string(i.param); });

} // namespace
} // namespace bq
