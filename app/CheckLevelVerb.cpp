#include "app/CheckLevelVerb.hpp"

#include <filesystem>
#include <iostream>
#include <vector>

#include "platform/core/CommandLine.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/TiledMap.hpp"
#include "tools/solver/LevelSolver.hpp"
#include "tools/solver/SolutionCheck.hpp"

namespace bq {

BQ_OPTION("--check-level", "FILE", "check a level map, print every problem and exit (status 1 when there are any)");

int CheckLevelVerb::run(const std::string& file) {
    // The checker reads the map with an engine of no systems.
    EngineConfig config;
    config.headless = true;
    config.allSystems = false;
    Engine engine(config);
    const TiledMap::Findings found = TiledMap::inspect(file);
    for (const std::string& p : found.oldNames) // said, but an old map still loads
        std::cout << p << "\n";
    for (const std::string& p : found.problems)
        std::cout << p << "\n";
    if (!found.problems.empty()) return 1;
    std::cout << file << ": ok\n";
    // A map's solution goes stale with an edit; say so while the designer is looking.
    if (std::filesystem::path(file).extension().string() != ".tmj") return 0;
    const std::filesystem::path solution = LevelSolver::solutionFor(file);
    const SolutionCheck::Verdict v = SolutionCheck::check(file, solution, SolutionCheck::self());
    std::cout << v.line << "\n";
    // A bird or the gate under the HUD is worth a look, not a failure: the map still plays.
    for (const std::string& w : v.warnings)
        std::cout << w << "\n";
    if (v.won)
        for (const std::string& w : SolutionCheck::hudWarnings(file, solution, SolutionCheck::self(), {1024, 768}))
            std::cout << w << "\n";
    return v.kind == SolutionCheck::Kind::Stale ? 1 : 0;
}

} // namespace bq
